// Just enough HTML scanning for the build step: the text of inline scripts and the
// nonce attribute of style elements. Comments are skipped; script and style bodies are raw text.
#pragma once

#include "assets/placeholders.h"

#include <string>
#include <string_view>
#include <vector>

namespace orlune::assetgen {

using orlune::assets::kScriptNoncePlaceholder;
using orlune::assets::kStyleNoncePlaceholder;

// Texts of the page's script elements that have no src attribute and non-empty text,
// in document order, exactly as they stand in the file.
std::vector<std::string> inline_scripts(std::string_view html);

// The page with `nonce="<placeholder>"` on every style element (an existing nonce is replaced).
std::string with_style_nonces(std::string_view html, std::string_view placeholder);

} // namespace orlune::assetgen
