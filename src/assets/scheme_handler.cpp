/*
 * Answers requests for a custom URI scheme registered with WebKit. Registration hands WebKit a
 * small context; for each request the URI is copied, the response is computed in a worker job, and
 * finish turns the result into either a WebKit response or an error. The context is only read
 * after registration, so concurrent jobs can share it.
 */
#include "scheme_handler.h"

#include "util/closure.h"
#include "util/gobject_ptr.h"
#include "util/worker_job.h"

#include <memory>
#include <optional>
#include <string>

namespace orlune::assets {

namespace {

// The table is held by pointer and has to outlive this context, while the serving policy is held
// by value.
struct SchemeContext {
  const AssetTable *table;
  ServingPolicy serving;
};

GQuark asset_error_quark() { return g_quark_from_static_string("orlune-asset-error"); }

// An empty answer becomes a GError on the request. Each path finishes the request exactly once.
void finish(WebKitURISchemeRequest *request, std::optional<AssetResponse> answer) {
  if (!answer) {
    GErrorPtr error(g_error_new_literal(asset_error_quark(), 1, "asset table has no index page"));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  // The body moves into a heap string that the GBytes wraps without copying, so large files are
  // not duplicated. The free function receives that string when the last reference to the bytes
  // goes.
  auto body = std::make_unique<std::string>(std::move(answer->body));
  // Pointer and size are read before release(): the order in which call arguments are evaluated is
  // unspecified, and after release() `body` is null.
  const char *data = body->data();
  gsize size = body->size();
  GBytesPtr bytes(
      g_bytes_new_with_free_func(data, size, free_closure<std::string>, body.release()));
  auto stream = adopt_gobject(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response = adopt_gobject(webkit_uri_scheme_response_new(
      stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer->status), "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), answer->content_type.c_str());
  SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto &[name, value] : answer->headers) {
    // Appending keeps repeated header names as separate entries, where a replace would keep only
    // the last.
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers); // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Decompression runs on a worker thread: a large file (the drawing engine is megabytes) must not
// hold up the main loop, which also answers the pages' bridge calls. The task holds a reference
// to the request until it is finished.
void on_scheme_request(WebKitURISchemeRequest *request, gpointer user_data) {
  const auto *context = static_cast<const SchemeContext *>(user_data);
  // The string WebKit returns belongs to the request, so it is copied into the job before the work
  // starts.
  run_on_worker(
      request,
      [context, uri = std::string(webkit_uri_scheme_request_get_uri(request))] {
        return respond(*context->table, context->serving, uri);
      },
      [request](std::optional<AssetResponse> answer) { finish(request, std::move(answer)); });
}

} // namespace

void register_asset_scheme(WebKitWebContext *context, std::string_view scheme,
                           const AssetTable &table, const ServingPolicy &serving) {
  // A string_view need not end in NUL, which the C functions below require.
  std::string name(scheme);
  gpointer scheme_context = into_closure<SchemeContext>(&table, serving);
  // WebKit gets the closure along with its free function, so nothing here frees it.
  webkit_web_context_register_uri_scheme(context, name.c_str(), on_scheme_request, scheme_context,
                                         free_closure<SchemeContext>);
  WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
}

} // namespace orlune::assets
