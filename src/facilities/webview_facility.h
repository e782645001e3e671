// "webview.*": the web views of the shell's windows (one per window).
#pragma once

#include "command.h"
#include "window_registry.h"

namespace orlune::facilities {

void register_webview_facility(CommandTable &commands, WindowRegistry &windows);

} // namespace orlune::facilities
