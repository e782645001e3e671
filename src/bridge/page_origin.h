// Which page a web view shows: the shell's own pages, or something else.
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

namespace orlune::bridge {

// Starts following the view's committed loads (call once, when the view is created).
void track_committed_uri(WebKitWebView *view);

// True when the view's committed page is served by the shell itself.
bool is_own_page(WebKitWebView *view);

// True for URLs on the shell's own origin.
bool is_own_origin(std::string_view uri);

} // namespace orlune::bridge
