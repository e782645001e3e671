#pragma once

#include "command.h"
#include "event_sink.h"

namespace orlune::facilities {

// "event.*": listen/unlisten (the page keeps its own handlers), emit to all pages, emit to
// the pages of one window.
void register_event_facility(CommandTable &commands, EventSink &emitter);

// Event names are letters, digits and "-", "/", ":", "_".
bool is_valid_event_name(const std::string &name);

} // namespace orlune::facilities
