// "dialog.*": message boxes and file pickers, modal to the calling window.
#pragma once

#include "command.h"
#include "window_registry.h"

namespace orlune::facilities {

void register_dialog_facility(CommandTable &commands, WindowRegistry &windows);

} // namespace orlune::facilities
