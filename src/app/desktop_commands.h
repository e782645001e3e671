// The shell's own commands: app_ready, read_file_base64, haptic_feedback, greet. The sign-in
// listener's commands are in loopback_commands.h.
#pragma once

#include "bridge/command_router.h"
#include "facilities/picked_files.h"
#include "facilities/window_registry.h"
#include "util/result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orlune::app {

// The largest file read_file_base64 reads (100 MiB): its Base64 text, a third larger, goes to
// the page in one answer.
inline constexpr std::uint64_t kMaxReadFileBytes = std::uint64_t{100} * 1024 * 1024;

// Reads a whole regular file as standard Base64 without line breaks. The error is the system's
// text when the file cannot be opened; directories, devices, FIFOs and sockets are refused
// without reading, and so is a file larger than kMaxReadFileBytes.
Result<std::string> read_file_base64(const std::string &path);

std::string greeting(const std::string &name);

// Splash hand-off: closes "splashscreen" if it exists, then shows and focuses "main".
void hand_over_from_splash(facilities::WindowRegistry &windows);

// read_file_base64 reads only the files in `picked` (those the user chose in a file dialog).
void register_desktop_commands(bridge::CommandRouter &router, facilities::WindowRegistry &windows,
                               std::shared_ptr<const facilities::PickedFiles> picked);

} // namespace orlune::app
