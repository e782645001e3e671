/*
 * Connects WebKit's automation signals to the shell's windows. allow_automation() puts one shared
 * state on the context; each session that starts gets its application info and a handler that
 * supplies web views from that same state.
 */
#include "automation.h"
#include "util/closure.h"

#include <cstdlib>
#include <memory>

namespace orlune::app {

// An empty variable counts as unset, and the null test must come before the dereference.
bool launched_by_webdriver(bool automation_option) {
  const char *inspector = std::getenv("WEBKIT_INSPECTOR_SERVER");
  return automation_option && inspector != nullptr && *inspector != '\0';
}

namespace {

// The registry is borrowed and must outlive the signal connection; the two strings are owned
// copies.
struct AutomationState {
  facilities::WindowRegistry *windows;
  std::string product_name;
  std::string version;
  bool main_handed_out = false;
};

// The first request gets the existing main view. If "main" is not registered yet, a plain window
// is made and main_handed_out stays false, so a later request can still receive the main view. The
// flag is kept per context, not per session.
WebKitWebView *on_create_web_view(WebKitAutomationSession * /*session*/, gpointer data) {
  auto *state = static_cast<AutomationState *>(data);
  const auto *main = state->windows->find("main");
  if (!state->main_handed_out && main != nullptr) {
    state->main_handed_out = true;
    return main->view;
  }
  // Further browsing contexts asked for by the driver get plain windows of their own; they
  // carry no window label of the configuration, so the bridge grants them nothing.
  auto *view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view",
                                            main != nullptr ? main->view : nullptr,
                                            "is-controlled-by-automation", TRUE, nullptr));
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // Swapped, so the window rather than the view is passed to gtk_widget_destroy.
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_widget_show_all(window);
  return view;
}

void on_automation_started(WebKitWebContext * /*context*/, WebKitAutomationSession *session,
                           gpointer data) {
  auto *state = static_cast<AutomationState *>(data);
  WebKitApplicationInfo *info = webkit_application_info_new();
  webkit_application_info_set_name(info, state->product_name.c_str());
  webkit_automation_session_set_application_info(session, info);
  // The session holds its own reference, so the creating one is dropped.
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

} // namespace

void allow_automation(WebKitWebContext *context, facilities::WindowRegistry &windows,
                      std::string product_name, std::string version) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(on_automation_started),
      into_closure<AutomationState>(&windows, std::move(product_name), std::move(version)),
      free_closure_notify<AutomationState>, G_CONNECT_DEFAULT);
}

} // namespace orlune::app
