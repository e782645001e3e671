#pragma once

#include <string_view>

namespace orlune::oauth_loopback {

// The page the browser shows once the sign-in redirect has reached the app.
std::string_view completion_page();

} // namespace orlune::oauth_loopback
