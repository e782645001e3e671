// save_text_file: writes a page's text (an exported chat) to the file the user just chose in a
// save dialog. The page never names a place of its own: any other path is refused.
#pragma once

#include "bridge/command_router.h"
#include "facilities/save_targets.h"
#include "util/result.h"

#include <cstddef>
#include <memory>
#include <string>

namespace orlune::app {

// The largest text save_text_file writes (32 MiB).
inline constexpr size_t kMaxSavedTextBytes = size_t{32} * 1024 * 1024;

// Replaces the file at `path` with `contents` at once (a temporary file renamed over it), so a
// failure never leaves half a file. The error names what went wrong.
Result<void> write_text_file(const std::string &path, const std::string &contents);

void register_save_text_file(bridge::CommandRouter &router,
                             std::shared_ptr<facilities::SaveTargets> targets);

} // namespace orlune::app
