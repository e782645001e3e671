// Baseline for the start-up benchmark: the least a WebKitGTK program can do to show a page
// from a custom scheme in a 1000 × 640 window.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace {

void serve(WebKitURISchemeRequest *request, gpointer) {
  static const char kPage[] = "<!doctype html><p>ready</p>";
  GInputStream *stream = g_memory_input_stream_new_from_data(kPage, std::strlen(kPage), nullptr);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(kPage)),
                                   "text/html");
  g_object_unref(stream);
}

void on_load_changed(WebKitWebView *, WebKitLoadEvent event, gpointer window) {
  if (event == WEBKIT_LOAD_FINISHED) {
    gtk_widget_show_all(GTK_WIDGET(window));
  }
}

} // namespace

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  WebKitWebContext *context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bench", serve, nullptr, nullptr);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 640);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget *view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bench://localhost/index.html");
  gtk_widget_realize(window);
  gtk_main();
  return 0;
}
