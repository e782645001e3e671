#include "window_facility.h"

#include "args.h"

namespace orlune::facilities {

namespace {

using Json = nlohmann::json;
using WindowQuery = std::function<Json(const ShellWindow &)>;
using WindowAction = std::function<void(const ShellWindow &)>;

GdkWindowState window_state(const ShellWindow &w) {
  GdkWindow *gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
  return gdk != nullptr ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

bool is_maximized(const ShellWindow &w) { return gtk_window_is_maximized(w.window) != FALSE; }

void toggle_maximize(const ShellWindow &w) {
  if (is_maximized(w)) {
    gtk_window_unmaximize(w.window);
  } else {
    gtk_window_maximize(w.window);
  }
}

} // namespace

void register_window_facility(bridge::CommandRouter &router, WindowRegistry &windows) {
  auto target = [&windows](const bridge::Invocation &call) -> const ShellWindow * {
    auto label = string_arg(call.args, "label").value_or(call.label);
    return windows.find(label);
  };
  auto query = [&router, target](const std::string &name, WindowQuery read) {
    router.add(name, [target, read = std::move(read)](const bridge::Invocation &call,
                                                      bridge::Responder reply) {
      if (const ShellWindow *w = target(call)) {
        reply.resolve(read(*w));
      } else {
        reply.reject("window not found");
      }
    });
  };
  auto action = [&router, target](const std::string &name, WindowAction act) {
    router.add(name, [target, act = std::move(act)](const bridge::Invocation &call,
                                                    bridge::Responder reply) {
      if (const ShellWindow *w = target(call)) {
        act(*w);
        reply.resolve(nullptr);
      } else {
        reply.reject("window not found");
      }
    });
  };

  router.add("window.get_all_windows",
             [&windows](const bridge::Invocation & /*call*/, bridge::Responder reply) {
               reply.resolve(windows.labels());
             });
  query("window.is_visible",
        [](const ShellWindow &w) { return gtk_widget_get_visible(GTK_WIDGET(w.window)) != FALSE; });
  query("window.is_maximized", [](const ShellWindow &w) { return is_maximized(w); });
  query("window.is_minimized",
        [](const ShellWindow &w) { return (window_state(w) & GDK_WINDOW_STATE_ICONIFIED) != 0; });
  query("window.is_fullscreen",
        [](const ShellWindow &w) { return (window_state(w) & GDK_WINDOW_STATE_FULLSCREEN) != 0; });
  query("window.is_focused",
        [](const ShellWindow &w) { return gtk_window_is_active(w.window) != FALSE; });
  query("window.is_decorated",
        [](const ShellWindow &w) { return gtk_window_get_decorated(w.window) != FALSE; });
  query("window.is_resizable",
        [](const ShellWindow &w) { return gtk_window_get_resizable(w.window) != FALSE; });
  query("window.title", [](const ShellWindow &w) {
    const char *title = gtk_window_get_title(w.window);
    return std::string(title != nullptr ? title : "");
  });
  query("window.scale_factor",
        [](const ShellWindow &w) { return gtk_widget_get_scale_factor(GTK_WIDGET(w.window)); });
  query("window.inner_size", [](const ShellWindow &w) {
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
    int width = 0;
    int height = 0;
    gtk_window_get_size(w.window, &width, &height);
    return Json{{"width", width * scale}, {"height", height * scale}};
  });

  // Closed from the main loop, after the answer has reached the page.
  action("window.close", [&windows](const ShellWindow &w) {
    struct Pending {
      WindowRegistry *windows;
      std::string label;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
          auto *pending = static_cast<Pending *>(data);
          pending->windows->close(pending->label);
          return G_SOURCE_REMOVE;
        },
        new Pending{&windows, w.label}, [](gpointer data) { delete static_cast<Pending *>(data); });
  });
  action("window.maximize", [](const ShellWindow &w) { gtk_window_maximize(w.window); });
  action("window.unmaximize", [](const ShellWindow &w) { gtk_window_unmaximize(w.window); });
  action("window.minimize", [](const ShellWindow &w) { gtk_window_iconify(w.window); });
  action("window.toggle_maximize", toggle_maximize);
  action("window.internal_toggle_maximize", toggle_maximize);
}

} // namespace orlune::facilities
