/*
 * Answers queries about the web views in the window registry and toggles the web inspector.
 * Handlers look the window up anew on each call, through a reference they keep, so the registry
 * must outlive them. A view shares its window's label.
 */
#include "webview_facility.h"

#include "args.h"

namespace orlune::facilities {

void register_webview_facility(CommandTable &commands, WindowRegistry &windows) {
  commands.add("webview.get_all_webviews", {}, [&windows](const Invocation &, Responder reply) {
    auto views = nlohmann::json::array();
    for (const auto &label : windows.labels()) {
      views.push_back({{"label", label}, {"windowLabel", label}});
    }
    reply.resolve(views);
  });
  // Registers a read-only query on one view. The label is optional and falls back to that of the
  // calling window.
  auto with_view = [&commands, &windows](const std::string &name,
                                         std::function<nlohmann::json(const ShellWindow &)> op) {
    commands.add(name, {{"label", ArgType::String}},
                 [&windows, op = std::move(op)](const Invocation &call, Responder reply) {
                   const ShellWindow *w =
                       windows.find(string_arg(call.args, "label").value_or(call.label));
                   if (w == nullptr) {
                     reply.reject("webview not found");
                     return;
                   }
                   reply.resolve(op(*w));
                 });
  };
  with_view("webview.webview_position", [](const ShellWindow &w) {
    // GTK measures in logical pixels; multiplying by the scale factor gives device pixels. An x of
    // 10 at scale 2 is reported as 20.
    GtkAllocation area{};
    gtk_widget_get_allocation(GTK_WIDGET(w.view), &area);
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.view));
    return nlohmann::json{{"x", area.x * scale}, {"y", area.y * scale}};
  });
  with_view("webview.webview_size", [](const ShellWindow &w) {
    GtkAllocation area{};
    gtk_widget_get_allocation(GTK_WIDGET(w.view), &area);
    int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.view));
    return nlohmann::json{{"width", area.width * scale}, {"height", area.height * scale}};
  });
  commands.add(
      "webview.internal_toggle_devtools", {}, [&windows](const Invocation &call, Responder reply) {
        const ShellWindow *w = windows.find(call.label);
        // An unknown window leaves settings null, so it gets the same rejection as disabled
        // developer extras.
        WebKitSettings *settings = w != nullptr ? webkit_web_view_get_settings(w->view) : nullptr;
        if (settings == nullptr || webkit_settings_get_enable_developer_extras(settings) == FALSE) {
          reply.reject("developer tools are not available in this build");
          return;
        }
        WebKitWebInspector *inspector = webkit_web_view_get_inspector(w->view);
        // An inspector in a window of its own is not attached but does have a web view, so either
        // sign counts as open.
        if (webkit_web_inspector_is_attached(inspector) != FALSE ||
            webkit_web_inspector_get_web_view(inspector) != nullptr) {
          webkit_web_inspector_close(inspector);
        } else {
          webkit_web_inspector_show(inspector);
        }
        reply.resolve(nullptr);
      });
}

} // namespace orlune::facilities
