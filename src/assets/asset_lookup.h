// From a request URL on the shell's scheme to the file that answers it.
#pragma once

#include "asset_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlune::assets {

// The URL cut at the first "?" or "#", without scheme and host.
std::string request_path(std::string_view url);

// The path with one trailing "/" removed, percent-decoded (invalid UTF-8 becomes U+FFFD).
std::string decoded_path(std::string_view path);

// The keys tried in order for a decoded path, ending with "/index.html".
std::vector<std::string> candidate_keys(std::string_view decoded);

// Brotli-decompresses `data`; nothing when the data is corrupt or truncated.
std::optional<std::string> decompress(std::span<const std::uint8_t> data);

struct ServedAsset {
  std::string requested_path; // decoded, before fallbacks (decides the content type)
  std::string key;            // the key that answered
  std::string bytes;          // decompressed
};

// Finds and decompresses the file for a request URL. Entries that don't decompress count as
// missing; nothing only when even "/index.html" is unusable.
std::optional<ServedAsset> resolve_asset(const AssetTable &table, std::string_view url);

} // namespace orlune::assets
