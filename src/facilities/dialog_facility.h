// "dialog.*": message boxes and file pickers, modal to the calling window.
#pragma once

#include "command.h"
#include "picked_files.h"
#include "save_targets.h"
#include "window_registry.h"

#include <memory>

namespace orlune::facilities {

// The files chosen in an open dialog are remembered in `picked`, so the page may read them; the
// file chosen in a save dialog in `save_targets`, so the page may have it written once.
void register_dialog_facility(CommandTable &commands, WindowRegistry &windows,
                              std::shared_ptr<PickedFiles> picked,
                              std::shared_ptr<SaveTargets> save_targets);

} // namespace orlune::facilities
