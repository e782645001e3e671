#pragma once

#include "facilities/window_registry.h"

namespace orlune::app {

inline constexpr unsigned kSplashFallbackSeconds = 5;

// Sizes the windows, shows the splash on top, hides main and arms the splash fallback.
void run_setup_step(facilities::WindowRegistry &windows);

// After the fallback delay: shows and focuses "main" unless it is visible, closes the splash.
void run_splash_fallback(facilities::WindowRegistry &windows);

} // namespace orlune::app
