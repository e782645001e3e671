// Standard Base64 as the page writes it: A-Z, a-z, 0-9, "+", "/", "=" padding, no line breaks.
// GLib's decoder skips what it does not know instead of failing, so text from a page is checked
// first.
#pragma once

#include <cstddef>
#include <string_view>

namespace orlune {

// True for standard Base64 with padding, the empty text included.
bool is_standard_base64(std::string_view text);

// The number of bytes that standard Base64 `text` decodes to (an upper bound for any other text).
size_t base64_decoded_size(std::string_view text);

} // namespace orlune
