#pragma once

#include <string>
#include <string_view>

namespace orlune::assets {

// The Content-Type for a served file: ".svg" by extension; otherwise by the leading bytes when
// they identify a binary type, else by the requested path's extension ("text/html" when unknown).
std::string content_type(std::string_view requested_path, std::string_view bytes);

} // namespace orlune::assets
