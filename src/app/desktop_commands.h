// The shell's own commands: app_ready, read_file_base64, haptic_feedback, greet,
// oauth_begin_loopback.
#pragma once

#include "bridge/command_router.h"
#include "facilities/window_registry.h"
#include "util/result.h"

#include <functional>
#include <string>

namespace orlune::app {

// Reads a whole file as standard Base64 without line breaks; the error is the system's text.
Result<std::string> read_file_base64(const std::string &path);

std::string greeting(const std::string &name);

// Splash hand-off: closes "splashscreen" if it exists, then shows and focuses "main".
void hand_over_from_splash(facilities::WindowRegistry &windows);

using LoopbackStarter = std::function<void(const facilities::Invocation &, facilities::Responder)>;

void register_desktop_commands(bridge::CommandRouter &router, facilities::WindowRegistry &windows,
                               LoopbackStarter begin_loopback);

} // namespace orlune::app
