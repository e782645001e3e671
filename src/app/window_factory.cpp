/*
 * Turns one window configuration into a GTK window holding a WebKit view. create_window sets up
 * the window, builds the view, connects it to the page bridge and the event emitter, registers the
 * pair and only then loads the page. Two signal handlers stay active afterwards: one stops
 * navigation to local files, the other destroys the window when its view closes.
 */
#include "window_factory.h"

#include "bridge/page_bridge.h"
#include "facilities/window_facility.h"
#include "util/gobject_ptr.h"

namespace orlune::app {

// The slash is added here, so the page name is given without one.
std::string page_url(std::string_view page) {
  return std::string(config::kAssetOrigin) + "/" + std::string(page);
}

namespace {

// Has to run before the window is first shown, since GTK takes a new visual only while the widget
// is unrealized.
void make_transparent(GtkWidget *window, WebKitWebView *view) {
  GdkScreen *screen = gtk_widget_get_screen(window);
  GdkVisual *visual = gdk_screen_get_rgba_visual(screen);
  // Without an RGBA visual and a compositor the window keeps its default visual, and no desktop
  // shows through.
  if (visual != nullptr && gdk_screen_is_composited(screen) != FALSE) {
    gtk_widget_set_visual(window, visual);
  }
  // Both layers must be cleared: this stops GTK from painting the theme background, and the clear
  // colour below replaces the view's own opaque one.
  gtk_widget_set_app_paintable(window, TRUE);
  GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(view, &clear);
}

// Returning TRUE tells WebKit that the decision has been made here; FALSE leaves it to the default
// handling.
gboolean on_decide_policy(WebKitWebView * /*view*/, WebKitPolicyDecision *decision,
                          WebKitPolicyDecisionType type, gpointer /*data*/) {
  // Response decisions are objects of another class, so the type is tested before the cast below.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    return FALSE;
  }
  // A file dropped on the window must not replace the web client with the file itself.
  auto *navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitURIRequest *request = webkit_navigation_action_get_request(
      webkit_navigation_policy_decision_get_navigation_action(navigation));
  const char *uri = webkit_uri_request_get_uri(request);
  // Only the address is tested, so a link to a local file is stopped just as a drop is.
  if (uri != nullptr && g_str_has_prefix(uri, "file:")) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// Runs when the page closes itself, for example with window.close(). Destroying the window also
// destroys the view inside it.
void on_view_close(WebKitWebView * /*view*/, gpointer window) {
  gtk_widget_destroy(GTK_WIDGET(window));
}

} // namespace

Result<facilities::ShellWindow> create_window(const config::WindowConfig &config,
                                              const WindowEnvironment &environment) {
  std::string label(config.label);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (window == nullptr) {
    return Error{"could not create the window " + label};
  }
  auto *gtk_window = GTK_WINDOW(window);
  gtk_window_set_title(gtk_window, std::string(config.title).c_str());
  gtk_window_set_default_size(gtk_window, config.inner_size.width, config.inner_size.height);
  gtk_window_set_resizable(gtk_window, config.resizable ? TRUE : FALSE);
  gtk_window_set_decorated(gtk_window, config.decorations ? TRUE : FALSE);
  gtk_window_set_keep_above(gtk_window, config.always_on_top ? TRUE : FALSE);
  gtk_window_set_skip_taskbar_hint(gtk_window, config.skip_taskbar ? TRUE : FALSE);
  gtk_window_set_accept_focus(gtk_window, TRUE);
  gtk_window_set_focus_on_map(gtk_window, config.focused ? TRUE : FALSE);
  if (config.centered) {
    gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER);
  }
  // Only the minimum is flagged as set, so GTK ignores the other fields of the geometry.
  if (config.min_size) {
    GdkGeometry hints{};
    hints.min_width = config.min_size->width;
    hints.min_height = config.min_size->height;
    gtk_window_set_geometry_hints(gtk_window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }

  // The view takes its own references to the manager and the settings, so these local ones can end
  // with the function.
  auto manager = adopt_gobject(webkit_user_content_manager_new());
  auto settings = adopt_gobject(webkit_settings_new());
  webkit_settings_set_enable_developer_extras(settings.get(),
                                              environment.developer_tools ? TRUE : FALSE);
  if (!environment.gpu_rendering) {
    webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  // In an automated run only the window labelled "main" is marked for control. The mark can be set
  // only while the view is constructed, so it is worked out first.
  bool automated = environment.automation && config.label == "main";
  // A related view takes its web context (and web process) from the view it is related to.
  auto *view = WEBKIT_WEB_VIEW(
      environment.related_view != nullptr
          ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", environment.related_view,
                         "user-content-manager", manager.get(), "settings", settings.get(),
                         "is-controlled-by-automation", automated ? TRUE : FALSE, nullptr)
          : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", environment.web_context,
                         "user-content-manager", manager.get(), "settings", settings.get(),
                         "is-controlled-by-automation", automated ? TRUE : FALSE, nullptr));
  if (config.transparent) {
    make_transparent(window, view);
  }
  // The bridge is attached before the load below, so its scripts are in place for the first page.
  bridge::attach_page_bridge(view, manager.get(), label, *environment.router,
                             environment.os_facts_json, environment.page_scripts);
  environment.emitter->add_view(label, view);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), window);

  // g_object_new returned the view with a floating reference. The container takes it over, and
  // from here the window owns the view.
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // Showing a window does not show its children, so the view is shown itself, even in a window
  // that stays hidden for now.
  gtk_widget_show(GTK_WIDGET(view));
  facilities::ShellWindow shell_window{label, gtk_window, view};
  environment.registry->add(shell_window);
  facilities::follow_window_resizes(shell_window, *environment.emitter);
  // GTK has no getter for keep-above, so the setting is also noted on the window. Where the key is
  // absent, reading it gives null.
  if (config.always_on_top) {
    g_object_set_data(G_OBJECT(window), facilities::kKeepAboveKey, GINT_TO_POINTER(1));
  }
  // Loading comes after the bridge, emitter and signal handlers are connected. It also starts for
  // hidden windows, so a page can load before its window is shown.
  webkit_web_view_load_uri(view, page_url(config.page).c_str());
  if (config.visible) {
    gtk_widget_show(window);
  }
  return shell_window;
}

} // namespace orlune::app
