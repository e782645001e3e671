#include "setup_step.h"

namespace orlune::app {

void run_setup_step(facilities::WindowRegistry &windows) {
  if (const auto *splash = windows.find("splashscreen")) {
    gtk_window_resize(splash->window, 400, 400);
    gtk_widget_show(GTK_WIDGET(splash->window));
    gtk_window_present(splash->window);
    gtk_window_set_keep_above(splash->window, TRUE);
  }
  if (const auto *main = windows.find("main")) {
    gtk_window_resize(main->window, 1000, 640);
    gtk_widget_hide(GTK_WIDGET(main->window));
  }
  // A timer on the main loop: waiting costs no thread, and the window changes it makes
  // must run on the main thread anyway.
  windows.run_later(std::chrono::seconds(kSplashFallbackSeconds), run_splash_fallback);
}

void run_splash_fallback(facilities::WindowRegistry &windows) {
  if (const auto *main = windows.find("main")) {
    if (gtk_widget_get_visible(GTK_WIDGET(main->window)) == FALSE) {
      gtk_widget_show(GTK_WIDGET(main->window));
      gtk_window_present(main->window);
    }
  }
  windows.close("splashscreen");
}

} // namespace orlune::app
