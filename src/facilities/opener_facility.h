// "opener.*": URLs and files handed to the desktop's default handlers.
#pragma once

#include "command.h"

#include <string>

namespace orlune::facilities {

void register_opener_facility(CommandTable &commands);

// Injected into every page: a click on an external link that would open a new browsing
// context (target "_blank", or Ctrl/Shift held) goes to the system browser instead.
std::string link_interception_script();

} // namespace orlune::facilities
