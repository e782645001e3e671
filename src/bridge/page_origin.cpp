#include "page_origin.h"

#include "config/app_config.h"

#include <string>

namespace orlune::bridge {

namespace {

constexpr const char *kCommittedUriKey = "orlune-committed-uri";

void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer /*data*/) {
  // The URI seen while a load is only provisional still belongs to the old page's
  // script context, so permissions follow the committed page only.
  if (event == WEBKIT_LOAD_COMMITTED) {
    const char *uri = webkit_web_view_get_uri(view);
    g_object_set_data_full(G_OBJECT(view), kCommittedUriKey, g_strdup(uri ? uri : ""), g_free);
  }
}

} // namespace

void track_committed_uri(WebKitWebView *view) {
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

bool is_own_origin(std::string_view uri) {
  std::string origin(config::kAssetOrigin);
  if (uri.size() < origin.size() || uri.substr(0, origin.size()) != origin) {
    return false;
  }
  return uri.size() == origin.size() || uri[origin.size()] == '/' || uri[origin.size()] == '?' ||
         uri[origin.size()] == '#';
}

bool is_own_page(WebKitWebView *view) {
  const auto *uri = static_cast<const char *>(g_object_get_data(G_OBJECT(view), kCommittedUriKey));
  return uri != nullptr && is_own_origin(uri);
}

} // namespace orlune::bridge
