/*
 * Holds the shell's permission data and hands it out through two accessors. permission_sets()
 * gives the catalogue, where an id stands for commands, included ids and URL patterns;
 * capabilities() gives the grant that names ids from it for certain windows. The two tables are
 * joined only by the text of those ids, so an id must be spelled the same in both. Each table is
 * built once, on the first call of its accessor, and is not changed afterwards.
 */
#include "capability.h"

namespace orlune::config {

namespace {

// Builds the catalogue by value from string literals. The string_view members point at static
// storage, so copies of the vector stay valid; text put together at run time would dangle here.
// Fields left out of an entry are empty, which is how core:default has includes but no commands,
// and the other sets have commands but no includes.
std::vector<PermissionSet> make_sets() {
  // A new command has to be listed in a set that a capability reaches, or no grant will name it. A
  // scope belongs to the whole set: the patterns of opener:default cover opener.reveal_item_in_dir
  // as well as opener.open_url, so a command that needs other patterns needs a set of its own.
  // Only http:default and opener:default carry patterns. Splitting a window command into its own
  // id lets a capability leave it out: window.close comes only with core:window:allow-close, while
  // window.title comes with core:window:default.
  return {
      // The application's own manifest.
      {.id = "allow-desktop-commands",
       .commands = {"app_ready", "greet", "read_file_base64", "haptic_feedback",
                    "oauth_begin_loopback", "oauth_cancel_loopback", "send_notification",
                    "withdraw_notification", "save_text_file", "store_dropped_file"}},

      {.id = "core:app:default",
       .commands = {"app.name", "app.version", "app.identifier", "app.shell_version",
                    "app.bundle_type", "app.register_listener", "app.remove_listener"}},
      {.id = "core:event:default",
       .commands = {"event.listen", "event.unlisten", "event.emit", "event.emit_to"}},
      {.id = "core:path:default",
       .commands = {"path.resolve_directory", "path.resolve", "path.normalize", "path.join",
                    "path.dirname", "path.extname", "path.basename", "path.is_absolute"}},
      {.id = "core:image:default",
       .commands = {"image.new", "image.from_bytes", "image.from_path", "image.rgba",
                    "image.size"}},
      {.id = "core:resources:default", .commands = {"resources.close"}},
      {.id = "core:menu:default",
       .commands = {"menu.new",
                    "menu.append",
                    "menu.prepend",
                    "menu.insert",
                    "menu.remove",
                    "menu.remove_at",
                    "menu.items",
                    "menu.get",
                    "menu.popup",
                    "menu.create_default",
                    "menu.set_as_app_menu",
                    "menu.set_as_window_menu",
                    "menu.text",
                    "menu.set_text",
                    "menu.is_enabled",
                    "menu.set_enabled",
                    "menu.set_accelerator",
                    "menu.set_as_windows_menu_for_nsapp",
                    "menu.set_as_help_menu_for_nsapp",
                    "menu.is_checked",
                    "menu.set_checked",
                    "menu.set_icon"}},
      {.id = "core:webview:default",
       .commands = {"webview.get_all_webviews", "webview.webview_position", "webview.webview_size",
                    "webview.internal_toggle_devtools"}},
      {.id = "core:window:default",
       .commands = {"window.get_all_windows",
                    "window.scale_factor",
                    "window.inner_position",
                    "window.outer_position",
                    "window.inner_size",
                    "window.outer_size",
                    "window.is_fullscreen",
                    "window.is_minimized",
                    "window.is_maximized",
                    "window.is_focused",
                    "window.is_decorated",
                    "window.is_resizable",
                    "window.is_maximizable",
                    "window.is_minimizable",
                    "window.is_closable",
                    "window.is_visible",
                    "window.is_enabled",
                    "window.is_always_on_top",
                    "window.title",
                    "window.theme",
                    "window.current_monitor",
                    "window.primary_monitor",
                    "window.monitor_from_point",
                    "window.available_monitors",
                    "window.cursor_position",
                    "window.internal_toggle_maximize"}},
      {.id = "core:window:allow-close", .commands = {"window.close"}},
      {.id = "core:window:allow-maximize", .commands = {"window.maximize"}},
      {.id = "core:window:allow-unmaximize", .commands = {"window.unmaximize"}},
      {.id = "core:window:allow-minimize", .commands = {"window.minimize"}},
      {.id = "core:window:allow-toggle-maximize", .commands = {"window.toggle_maximize"}},
      {.id = "core:window:allow-set-fullscreen", .commands = {"window.set_fullscreen"}},
      {.id = "core:window:allow-set-size", .commands = {"window.set_size"}},
      {.id = "core:window:allow-start-dragging", .commands = {"window.start_dragging"}},
      {.id = "core:default",
       .includes = {"core:app:default", "core:event:default", "core:path:default",
                    "core:image:default", "core:resources:default", "core:menu:default",
                    "core:webview:default", "core:window:default"}},

      {.id = "store:default",
       .commands = {"store.load", "store.get_store", "store.set", "store.get", "store.has",
                    "store.delete", "store.clear", "store.reset", "store.keys", "store.values",
                    "store.entries", "store.length", "store.reload", "store.save"}},
      {.id = "http:default",
       .commands = {"http.fetch", "http.fetch_send", "http.fetch_read_body", "http.fetch_cancel",
                    "http.fetch_cancel_body"},
       .allow_scope = {"http://**", "https://**"}},
      {.id = "dialog:default",
       .commands = {"dialog.ask", "dialog.confirm", "dialog.message", "dialog.open",
                    "dialog.save"}},
      {.id = "opener:default",
       .commands = {"opener.open_url", "opener.reveal_item_in_dir"},
       .allow_scope = {"mailto:*", "tel:*", "http://*", "https://*"}},
      {.id = "deep-link:default", .commands = {"deep_link.get_current"}},
      {.id = "os:default",
       .commands = {"os.platform", "os.version", "os.os_type", "os.family", "os.arch", "os.locale",
                    "os.exe_extension"}},
  };
}

// Builds the single grant. Its sixteen ids, plus the eight that core:default includes, reach all
// 24 sets of make_sets(), so a command added to an existing set is granted here at once, while a
// new set stays ungranted until its id is listed or included.
std::vector<Capability> make_capabilities() {
  // Both labels are plain names without "*", so they match only the two windows configured under
  // them; a window with another label gets nothing from this entry. The splash screen receives the
  // same permissions as the main window, because the list is not split by window.
  return {Capability{
      .identifier = "default",
      .windows = {"main", "splashscreen"},
      .local_pages_only = true,
      .permissions = {"allow-desktop-commands", "core:default", "core:window:allow-close",
                      "core:window:allow-maximize", "core:window:allow-unmaximize",
                      "core:window:allow-minimize", "core:window:allow-toggle-maximize",
                      "core:window:allow-set-fullscreen", "core:window:allow-set-size",
                      "core:window:allow-start-dragging", "store:default", "http:default",
                      "dialog:default", "opener:default", "deep-link:default", "os:default"},
  }};
}

} // namespace

// The function-local static is filled on the first call, and C++ makes that safe when several
// threads arrive together. It also spares callers in other static initialisers from depending on
// initialisation order. The reference stays valid until the statics are destroyed at exit.
const std::vector<PermissionSet> &permission_sets() {
  static const std::vector<PermissionSet> sets = make_sets();
  return sets;
}

// Built lazily in the same way as permission_sets(), and independent of it: nothing here checks
// that the listed ids exist, so a misspelt one shows only when the two tables are resolved.
const std::vector<Capability> &capabilities() {
  static const std::vector<Capability> caps = make_capabilities();
  return caps;
}

} // namespace orlune::config
