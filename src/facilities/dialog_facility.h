// "dialog.*": message boxes and file pickers, modal to the calling window.
#pragma once

#include "bridge/command_router.h"
#include "window_registry.h"

namespace orlune::facilities {

void register_dialog_facility(bridge::CommandRouter &router, WindowRegistry &windows);

} // namespace orlune::facilities
