#pragma once

#include "bridge/command_router.h"
#include "window_registry.h"

namespace orlune::facilities {

// "window.*" operations on the calling window (or the one named by `label`).
void register_window_facility(bridge::CommandRouter &router, WindowRegistry &windows);

} // namespace orlune::facilities
