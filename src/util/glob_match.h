// Wildcard matching for window-label and URL patterns.
#pragma once

#include <string_view>

namespace orlune {

// `*` (and `**`, and any run of stars) stands for any run of characters, the empty one included.
bool glob_match(std::string_view pattern, std::string_view text);

} // namespace orlune
