/*
 * Answers the "window.*" commands that pages send by reading or changing GTK 3 windows, and in the
 * other direction reports size changes to pages. Commands about one window look it up in the
 * registry by label on each call, so a window that has since closed is answered with "window not
 * found". GTK counts in logical pixels, so sizes and positions are multiplied by the scale factor
 * on the way out, while a size coming in is brought back to logical pixels. The drag script
 * invokes two of the commands registered here by name, so those names must change together.
 */
#include "window_facility.h"
#include "util/closure.h"

#include "args.h"

#include <optional>
#include <utility>

namespace orlune::facilities {

namespace {

using Json = nlohmann::json;
using WindowQuery = std::function<Json(const ShellWindow &)>;
using WindowAction = std::function<void(const ShellWindow &)>;

// The longest side a window may be given, in logical pixels (X11 sizes are 16-bit signed).
constexpr double kMaxWindowLength = 32767;

// Another window than the caller's, by label; without it, the caller's own.
constexpr ArgRule kLabel{"label", ArgType::String};

// A GdkWindow exists only once the widget is realized; until then the state is empty, so minimized
// and fullscreen both read as false.
GdkWindowState window_state(const ShellWindow &w) {
  GdkWindow *gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
  return gdk != nullptr ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

// A null monitor becomes JSON null, so callers can pass on whatever GDK returned. Geometry is
// logical and is scaled here: a 1920 × 1080 area at scale 2 is reported as 3840 × 2160, and its
// position is doubled too.
Json monitor_json(GdkMonitor *monitor) {
  if (monitor == nullptr) {
    return nullptr;
  }
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  int scale = gdk_monitor_get_scale_factor(monitor);
  const char *model = gdk_monitor_get_model(monitor);
  return Json{{"name", model != nullptr ? Json(model) : Json(nullptr)},
              {"position", {{"x", area.x * scale}, {"y", area.y * scale}}},
              {"size", {{"width", area.width * scale}, {"height", area.height * scale}}},
              {"scaleFactor", scale}};
}

// {value: {width, height}} in logical pixels, or {value: {type: "Physical", width, height}}.
std::optional<std::pair<int, int>> logical_size(const Json &args, int scale) {
  auto value = args.find("value");
  if (value == args.end() || !value->is_object()) {
    return std::nullopt;
  }
  const Json *size = &*value;
  bool physical = false;
  // The size may also sit one level deeper, as {value: {Physical: {width, height}}}; then `size`
  // moves to the inner object. If both keys are present, "Physical" wins because it is tried last.
  for (const char *kind : {"Logical", "Physical"}) {
    if (value->contains(kind)) {
      size = &(*value)[kind];
      physical = std::string(kind) == "Physical";
    }
  }
  if (value->value("type", "") == "Physical") {
    physical = true;
  }
  // contains() is false on anything but an object, so a nested value of another type also ends
  // here.
  if (!size->contains("width") || !size->contains("height") || !(*size)["width"].is_number() ||
      !(*size)["height"].is_number()) {
    return std::nullopt;
  }
  double width = (*size)["width"].get<double>();
  double height = (*size)["height"].get<double>();
  // At scale 2, a physical 1600 × 900 becomes a logical 800 × 450.
  if (physical && scale > 0) {
    width /= scale;
    height /= scale;
  }
  // Checked after scaling and before the casts, since converting a double that int cannot hold is
  // undefined. A physical length of 1 at scale 2 is 0.5 and is refused; a logical 800.9 passes and
  // is cut to 800.
  auto fits_screen = [](double length) { return length >= 1 && length <= kMaxWindowLength; };
  if (!fits_screen(width) || !fits_screen(height)) {
    return std::nullopt;
  }
  return std::pair<int, int>(static_cast<int>(width), static_cast<int>(height));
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

// The handlers keep a reference to `windows`, so the registry must outlive every call made through
// the command table. `query` and `action` wrap the common cases; commands that validate a value or
// need no window are added directly.
void register_window_facility(CommandTable &commands, WindowRegistry &windows) {
  // The pointer leads into the registry's own storage, so handlers use it within the call and
  // never keep it.
  auto target = [&windows](const Invocation &call) -> const ShellWindow * {
    auto label = string_arg(call.args, "label").value_or(call.label);
    return windows.find(label);
  };
  // WindowQuery returns Json, so a reader may return a plain bool, int or string and have it
  // converted.
  auto query = [&commands, target](const std::string &name, WindowQuery read) {
    commands.add(name, {kLabel},
                 [target, read = std::move(read)](const Invocation &call, Responder reply) {
                   if (const ShellWindow *w = target(call)) {
                     reply.resolve(read(*w));
                   } else {
                     reply.reject("window not found");
                   }
                 });
  };
  // Answers null as soon as `act` returns. For maximize, minimize and the like that means the
  // request was made, not that the window manager has carried it out.
  auto action = [&commands, target](const std::string &name, WindowAction act) {
    commands.add(name, {kLabel},
                 [target, act = std::move(act)](const Invocation &call, Responder reply) {
                   if (const ShellWindow *w = target(call)) {
                     act(*w);
                     reply.resolve(nullptr);
                   } else {
                     reply.reject("window not found");
                   }
                 });
  };

  commands.add("window.get_all_windows", {},
               [&windows](const Invocation & /*call*/, Responder reply) {
                 reply.resolve(windows.labels());
               });
  query("window.is_visible",
        [](const ShellWindow &w) { return gtk_widget_get_visible(GTK_WIDGET(w.window)) != FALSE; });
  query("window.is_maximized", [](const ShellWindow &w) { return is_maximized(w); });
  // GTK 3 has a getter for maximized but none for iconified or fullscreen, so these two read the
  // GDK state bits.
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
  // GTK returns null for a window that was never given a title; the page gets an empty string
  // instead.
  query("window.title", [](const ShellWindow &w) {
    const char *title = gtk_window_get_title(w.window);
    return std::string(title != nullptr ? title : "");
  });
  query("window.scale_factor",
        [](const ShellWindow &w) { return gtk_widget_get_scale_factor(GTK_WIDGET(w.window)); });
  // The size of the content without the window manager's frame: 800 × 600 at scale 2 is reported
  // as 1600 × 1200.
  query("window.inner_size", [](const ShellWindow &w) {
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
    int width = 0;
    int height = 0;
    gtk_window_get_size(w.window, &width, &height);
    return Json{{"width", width * scale}, {"height", height * scale}};
  });

  // Closed from the main loop, after the answer has reached the page.
  query("window.is_maximizable",
        [](const ShellWindow &w) { return gtk_window_get_resizable(w.window) != FALSE; });
  query("window.is_minimizable", [](const ShellWindow &w) {
    return gtk_window_get_type_hint(w.window) == GDK_WINDOW_TYPE_HINT_NORMAL;
  });
  query("window.is_closable",
        [](const ShellWindow &w) { return gtk_window_get_deletable(w.window) != FALSE; });
  query("window.is_enabled", [](const ShellWindow &w) {
    return gtk_widget_get_sensitive(GTK_WIDGET(w.window)) != FALSE;
  });
  // Either sign is enough: the state bit needs a window manager that reports it, while the mark
  // stored on the window object does not.
  query("window.is_always_on_top", [](const ShellWindow &w) {
    return (window_state(w) & GDK_WINDOW_STATE_ABOVE) != 0 ||
           g_object_get_data(G_OBJECT(w.window), kKeepAboveKey) != nullptr;
  });
  // The preference belongs to the application's GTK settings, so every window gets the same
  // answer.
  query("window.theme", [](const ShellWindow & /*w*/) -> Json {
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return dark != FALSE ? "dark" : "light";
  });
  // The origin of the content area in root coordinates, while outer_position below starts at the
  // window manager's frame. Both give 0, 0 before the window is realized.
  query("window.inner_position", [](const ShellWindow &w) {
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
    GdkWindow *gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
    int x = 0;
    int y = 0;
    if (gdk != nullptr) {
      gdk_window_get_origin(gdk, &x, &y);
    }
    return Json{{"x", x * scale}, {"y", y * scale}};
  });
  query("window.outer_position", [](const ShellWindow &w) {
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
    GdkWindow *gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
    GdkRectangle frame{};
    if (gdk != nullptr) {
      gdk_window_get_frame_extents(gdk, &frame);
    }
    return Json{{"x", frame.x * scale}, {"y", frame.y * scale}};
  });
  query("window.outer_size", [](const ShellWindow &w) {
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
    GdkWindow *gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
    GdkRectangle frame{};
    if (gdk != nullptr) {
      gdk_window_get_frame_extents(gdk, &frame);
    } else {
      // No frame is known before the window is realized, so the content size stands in for the
      // outer one.
      gtk_window_get_size(w.window, &frame.width, &frame.height);
    }
    return Json{{"width", frame.width * scale}, {"height", frame.height * scale}};
  });
  // An unrealized window is on no monitor yet and yields null.
  query("window.current_monitor", [](const ShellWindow &w) -> Json {
    GdkWindow *gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
    GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(w.window));
    GdkMonitor *monitor =
        gdk != nullptr ? gdk_display_get_monitor_at_window(display, gdk) : nullptr;
    return monitor_json(monitor);
  });
  query("window.primary_monitor", [](const ShellWindow &w) -> Json {
    GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(w.window));
    GdkMonitor *monitor = gdk_display_get_primary_monitor(display);
    // A display need not have a primary monitor; the first one is used then, and null if there is
    // none at all.
    return monitor_json(monitor != nullptr ? monitor : gdk_display_get_monitor(display, 0));
  });
  query("window.available_monitors", [](const ShellWindow &w) {
    GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(w.window));
    Json monitors = Json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      monitors.push_back(monitor_json(gdk_display_get_monitor(display, i)));
    }
    return monitors;
  });
  query("window.cursor_position", [](const ShellWindow &w) {
    GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(w.window));
    GdkDevice *pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    // The scale is that of the queried window, whichever monitor the pointer is on.
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
    return Json{{"x", x * scale}, {"y", y * scale}};
  });
  commands.add(
      "window.monitor_from_point",
      {{"x", ArgType::Number, Presence::Required}, {"y", ArgType::Number, Presence::Required}},
      [](const Invocation &call, Responder reply) {
        auto x = call.args.value("x", 0.0);
        auto y = call.args.value("y", 0.0);
        GdkDisplay *display = gdk_display_get_default();
        for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
          GdkMonitor *monitor = gdk_display_get_monitor(display, i);
          GdkRectangle area{};
          gdk_monitor_get_geometry(monitor, &area);
          int scale = gdk_monitor_get_scale_factor(monitor);
          // The point is in physical pixels, so each edge is scaled before comparing. Right and
          // bottom edges are excluded, so neighbours do not both claim a shared edge: with two
          // 1920-wide monitors side by side at scale 1, x = 1920 belongs to the second. If areas
          // overlap, the first in GDK's order wins.
          if (x >= area.x * scale && x < (area.x + area.width) * scale && y >= area.y * scale &&
              y < (area.y + area.height) * scale) {
            reply.resolve(monitor_json(monitor));
            return;
          }
        }
        // The point lies on no monitor; that is a valid answer, not an error.
        reply.resolve(nullptr);
      });

  // Written out instead of using `action`, because a bad value must be rejected before the window
  // is touched.
  commands.add("window.set_size", {kLabel, {"value", ArgType::WindowSize, Presence::Required}},
               [target](const Invocation &call, Responder reply) {
                 const ShellWindow *w = target(call);
                 if (w == nullptr) {
                   reply.reject("window not found");
                   return;
                 }
                 auto size =
                     logical_size(call.args, gtk_widget_get_scale_factor(GTK_WIDGET(w->window)));
                 if (!size) {
                   reply.reject(invalid_arg(call.command, "value",
                                            "a size from 1 × 1 to 32767 × 32767 logical pixels"));
                   return;
                 }
                 gtk_window_resize(w->window, size->first, size->second);
                 reply.resolve(nullptr);
               });
  commands.add("window.set_fullscreen", {kLabel, {"value", ArgType::Boolean, Presence::Required}},
               [target](const Invocation &call, Responder reply) {
                 const ShellWindow *w = target(call);
                 if (w == nullptr) {
                   reply.reject("window not found");
                   return;
                 }
                 if (call.args.value("value", false)) {
                   gtk_window_fullscreen(w->window);
                 } else {
                   gtk_window_unfullscreen(w->window);
                 }
                 reply.resolve(nullptr);
               });
  // The command carries no mouse event, so the pointer's root position is asked for here and the
  // current time stands in for the event's. Button 1 matches the script, which reacts to the left
  // button alone.
  action("window.start_dragging", [](const ShellWindow &w) {
    GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(w.window));
    GdkDevice *pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(w.window, 1, x, y, GDK_CURRENT_TIME);
  });
  action("window.close", [&windows](const ShellWindow &w) {
    struct Pending {
      WindowRegistry *windows;
      std::string label;
    };
    // Destroying the window here would take its web view away while the command is still being
    // answered, so an idle source does it later. It carries the label, not the ShellWindow
    // pointer, which may be stale by then; if the window has already gone, close() finds nothing
    // and does nothing. The registry must still exist when the source runs.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
          auto *pending = static_cast<Pending *>(data);
          pending->windows->close(pending->label);
          return G_SOURCE_REMOVE;
        },
        into_closure<Pending>(&windows, w.label), free_closure<Pending>);
  });
  action("window.maximize", [](const ShellWindow &w) { gtk_window_maximize(w.window); });
  action("window.unmaximize", [](const ShellWindow &w) { gtk_window_unmaximize(w.window); });
  action("window.minimize", [](const ShellWindow &w) { gtk_window_iconify(w.window); });
  action("window.toggle_maximize", toggle_maximize);
  // The name the drag script invokes on a double click.
  action("window.internal_toggle_maximize", toggle_maximize);
}

} // namespace orlune::facilities

namespace orlune::facilities {

namespace {

// State of one followed window, tied to its signal connection. The size is the last one sent, in
// physical pixels; it starts at 0 × 0, so the first configure event is reported. The emitter is
// borrowed and must outlive the connection.
struct ResizeWatch {
  std::string label;
  EventSink *emitter;
  int width = 0;
  int height = 0;
};

gboolean on_configure(GtkWidget *widget, GdkEventConfigure *event, gpointer data) {
  auto *watch = static_cast<ResizeWatch *>(data);
  int scale = gtk_widget_get_scale_factor(widget);
  int width = event->width * scale;
  int height = event->height * scale;
  // Configure events also arrive when a window merely moves, so only a changed size is passed on.
  // 500 × 400 at scale 2 is compared and sent as 1000 × 800.
  if (width != watch->width || height != watch->height) {
    watch->width = width;
    watch->height = height;
    watch->emitter->emit(std::string(kResizedEvent), Json{{"width", width}, {"height", height}},
                         watch->label);
  }
  // FALSE lets the remaining handlers run, including GTK's own, which needs the event to track the
  // window's size.
  return FALSE;
}

} // namespace

// Call once per window: each call adds another handler with its own watch, so a second one would
// send every resize twice.
void follow_window_resizes(const ShellWindow &window, EventSink &emitter) {
  g_signal_connect_data(window.window, "configure-event", G_CALLBACK(on_configure),
                        into_closure<ResizeWatch>(window.label, &emitter),
                        free_closure_notify<ResizeWatch>, G_CONNECT_DEFAULT);
}

// Only the clicked element itself is checked, so a button inside a region keeps working. The click
// count in event.detail picks the command: 1 starts a drag, 2 toggles maximized, higher counts are
// ignored. The event is stopped before the bridge object is looked for, so a region swallows the
// press even without it, and a rejected command is ignored.
std::string drag_region_script() {
  return R"JS((function () {
  'use strict';
  var ATTRIBUTE = 'data-orlune-drag-region';
  document.addEventListener('mousedown', function (event) {
    var target = event.target;
    if (!target || !target.hasAttribute || !target.hasAttribute(ATTRIBUTE)) return;
    if (target.getAttribute(ATTRIBUTE) === 'false') return;
    if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!window.__ORLUNE__) return;
    var command = event.detail === 2 ? 'window.internal_toggle_maximize' : 'window.start_dragging';
    window.__ORLUNE__.invoke(command).catch(function () {});
  });
})();
)JS";
}

} // namespace orlune::facilities
