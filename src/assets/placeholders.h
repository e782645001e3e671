// Tokens written into the pages at build time and replaced by fresh nonces on every response.
#pragma once

#include <string_view>

namespace orlune::assets {

inline constexpr std::string_view kStyleNoncePlaceholder = "__ORLUNE_STYLE_NONCE__";
inline constexpr std::string_view kScriptNoncePlaceholder = "__ORLUNE_SCRIPT_NONCE__";

} // namespace orlune::assets
