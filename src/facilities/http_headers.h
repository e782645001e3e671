// Which headers a request made on behalf of a page carries, apart from libsoup's own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orlune::facilities {

using HttpHeader = std::pair<std::string, std::string>;
using HttpHeaderList = std::vector<HttpHeader>;

// Sent when the page names no User-Agent of its own.
inline constexpr std::string_view kHttpUserAgent = "orlune-http/0.1.0";

// RFC 9110 token: header names and methods.
bool is_http_token(std::string_view text);

bool http_header_named(const HttpHeader &header, std::string_view name);

// Why the page's headers cannot be sent (a name that is no token, a value with CR, LF or NUL),
// or nothing when they can.
std::optional<std::string> http_header_error(const HttpHeaderList &headers);

// The page's headers as given, plus:
// - Origin: the page's origin when absent; an empty Origin removes the header instead;
// - User-Agent: `user_agent` when absent;
// - with a Range header, Accept-Encoding: identity (in place of any other), so that byte
//   ranges refer to the resource itself and not to a compressed form of it.
HttpHeaderList outgoing_http_headers(HttpHeaderList given, std::string_view page_origin,
                                     std::string_view user_agent = kHttpUserAgent);

} // namespace orlune::facilities
