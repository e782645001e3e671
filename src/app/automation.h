// WebKitWebDriver support: only when the driver started the program.
#pragma once

#include "facilities/window_registry.h"

#include <webkit2/webkit2.h>

#include <string>

namespace orlune::app {

// True when the driver launched us: it sets WEBKIT_INSPECTOR_SERVER and we pass "--automation".
bool launched_by_webdriver(bool automation_option);

// Lets the driver attach: its session starts on the main window's view.
void allow_automation(WebKitWebContext *context, facilities::WindowRegistry &windows,
                      std::string product_name, std::string version);

} // namespace orlune::app
