// "webview.*": the web views of the shell's windows (one per window).
#pragma once

#include "bridge/command_router.h"
#include "window_registry.h"

namespace orlune::facilities {

void register_webview_facility(bridge::CommandRouter &router, WindowRegistry &windows);

} // namespace orlune::facilities
