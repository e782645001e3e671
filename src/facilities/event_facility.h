#pragma once

#include "bridge/command_router.h"
#include "bridge/event_emitter.h"

namespace orlune::facilities {

// "event.*": listen/unlisten (the page keeps its own handlers), emit to all pages, emit to
// the pages of one window.
void register_event_facility(bridge::CommandRouter &router, bridge::EventEmitter &emitter);

// Event names are letters, digits and "-", "/", ":", "_".
bool is_valid_event_name(const std::string &name);

} // namespace orlune::facilities
