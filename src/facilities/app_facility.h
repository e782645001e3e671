#pragma once

#include "bridge/command_router.h"
#include "config/app_config.h"

namespace orlune::facilities {

// "app.*": the application's name, version, identifier, shell version and bundle type.
void register_app_facility(bridge::CommandRouter &router, const config::AppConfig &config);

} // namespace orlune::facilities
