// The full answer to one request on the shell's scheme, independent of WebKit.
#pragma once

#include "asset_table.h"
#include "csp_policy.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orlune::assets {

struct AssetResponse {
  int status = 200;
  std::string key;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
};

struct ServingPolicy {
  std::string_view policy; // the configured content-security policy
  std::string_view origin; // the origin of the shell's own pages
};

// Nothing only when the table cannot answer at all (not even "/index.html").
std::optional<AssetResponse> respond(const AssetTable &table, const ServingPolicy &serving,
                                     std::string_view url, const NonceSource &nonce = random_nonce);

} // namespace orlune::assets
