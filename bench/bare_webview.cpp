// Baseline for the start-up benchmark: the least a WebKitGTK program can do to show a page
// from a custom scheme in a 1000 × 640 window. Like the app, the window is shown when the page
// says it is ready.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace {

void serve(WebKitURISchemeRequest *request, gpointer) {
  static const char kPage[] =
      "<!doctype html><p>ready</p><script>webkit.messageHandlers.ready.postMessage(0)</script>";
  GInputStream *stream = g_memory_input_stream_new_from_data(kPage, std::strlen(kPage), nullptr);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(kPage)),
                                   "text/html");
  g_object_unref(stream);
}

void on_ready(WebKitUserContentManager *, WebKitJavascriptResult *, gpointer window) {
  gtk_widget_show_all(GTK_WIDGET(window));
}

} // namespace

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  WebKitWebContext *context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bench", serve, nullptr, nullptr);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 640);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  WebKitUserContentManager *content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::ready", G_CALLBACK(on_ready), window);
  webkit_user_content_manager_register_script_message_handler(content, "ready");
  GtkWidget *view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, nullptr));
  g_object_unref(content);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bench://localhost/index.html");
  gtk_widget_realize(window);
  gtk_main();
  return 0;
}
