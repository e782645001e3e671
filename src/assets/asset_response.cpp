/*
 * Builds the answer to a request from the file that resolve_asset finds. HTML pages also pass
 * through compose_page_policy, which supplies their body and content-security policy; other files
 * are moved in unchanged.
 */
#include "asset_response.h"

#include "asset_lookup.h"
#include "content_type.h"
#include "placeholders.h"

namespace orlune::assets {

std::optional<std::string> AssetResponse::header(std::string_view name) const {
  for (const auto &[key, value] : headers) {
    // Names are compared with case, and the first match wins.
    if (key == name) {
      return value;
    }
  }
  return std::nullopt;
}

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

std::optional<AssetResponse> respond(const AssetTable &table, const ServingPolicy &serving,
                                     std::string_view url, const NonceSource &nonce) {
  auto served = resolve_asset(table, url);
  if (!served) {
    return std::nullopt;
  }
  AssetResponse response;
  response.key = served->key;
  // The type follows the requested path, not the fallback key that answered.
  response.content_type = content_type(served->requested_path, served->bytes);
  // The key decides here: a request for "/chat" answered by "/chat.html" still needs a policy.
  if (ends_with(served->key, ".html")) {
    PolicyInput input{.policy = serving.policy,
                      .script_hashes = table.script_hashes(),
                      .page_hashes = table.page_hashes(served->key),
                      .script_nonce_placeholder = kScriptNoncePlaceholder,
                      .style_nonce_placeholder = kStyleNoncePlaceholder};
    // Body and policy must be used as a pair, since a browser accepts a nonce only when the
    // element and the policy carry the same one.
    auto page = compose_page_policy(std::move(served->bytes), input, nonce);
    response.body = std::move(page.body);
    response.headers.emplace_back("Content-Security-Policy", std::move(page.policy));
  } else {
    response.body = std::move(served->bytes);
  }
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(serving.origin));
  return response;
}

} // namespace orlune::assets
