#pragma once

#include "command.h"
#include "event_sink.h"
#include "window_registry.h"

namespace orlune::facilities {

// "window.*" operations on the calling window (or the one named by `label`).
void register_window_facility(CommandTable &commands, WindowRegistry &windows);

// Emitted to a window's pages when its size changes: {width, height} in physical pixels.
inline constexpr std::string_view kResizedEvent = "window://resized";

void follow_window_resizes(const ShellWindow &window, EventSink &emitter);

// Injected into every page: mouse-down on an element that itself carries
// data-orlune-drag-region (any value but "false") moves the window; a double click toggles
// maximized.
std::string drag_region_script();

} // namespace orlune::facilities
