// Operations the permissions grant but nothing in this application uses: native menus and
// image handles. They answer a clear rejection rather than pretend to work.
#pragma once

#include "command.h"

namespace orlune::facilities {

void register_unsupported_operations(CommandTable &commands);

} // namespace orlune::facilities
