// "dialog.*": message boxes and file pickers, modal to the calling window.
#pragma once

#include "command.h"
#include "picked_files.h"
#include "window_registry.h"

#include <memory>

namespace orlune::facilities {

// The files chosen in an open dialog are remembered in `picked`, so the page may read them.
void register_dialog_facility(CommandTable &commands, WindowRegistry &windows,
                              std::shared_ptr<PickedFiles> picked);

} // namespace orlune::facilities
