// The sign-in listener's commands: oauth_begin_loopback and oauth_cancel_loopback, both
// {redirectUri}.
#pragma once

#include "bridge/command_router.h"
#include "bridge/event_emitter.h"
#include "oauth_loopback/loopback_listeners.h"

#include <memory>

namespace orlune::app {

// A started listener reports through `emitter`, which must outlive the listeners.
void register_loopback_commands(bridge::CommandRouter &router,
                                std::shared_ptr<oauth_loopback::LoopbackListeners> listeners,
                                bridge::EventEmitter &emitter);

} // namespace orlune::app
