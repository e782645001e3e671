#pragma once

#include "command.h"
#include "config/app_config.h"

namespace orlune::facilities {

// "app.*": the application's name, version, identifier, shell version and bundle type.
void register_app_facility(CommandTable &commands, const config::AppConfig &config);

} // namespace orlune::facilities
