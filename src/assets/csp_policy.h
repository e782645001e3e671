// Per-response content-security policy: the configured policy plus fresh nonces for every
// placeholder in the page and the compiled-in script hashes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orlune::assets {

using NonceSource = std::function<std::uint64_t()>;

// 64 bits from the system's random source.
std::uint64_t random_nonce();

struct PolicyInput {
  std::string_view policy;
  std::span<const std::string_view> script_hashes;
  std::span<const std::string_view> page_hashes;
  std::string_view script_nonce_placeholder;
  std::string_view style_nonce_placeholder;
};

struct ComposedPage {
  std::string body;   // the page with every placeholder replaced by its nonce
  std::string policy; // the header value
};

ComposedPage compose_page_policy(std::string body, const PolicyInput &input,
                                 const NonceSource &nonce = random_nonce);

} // namespace orlune::assets
