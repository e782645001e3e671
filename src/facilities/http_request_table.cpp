/*
 * Carries requests through their steps, from a checked record to a sent message to a body read in
 * chunks. `requests_` owns the exchanges by request id, and `bodies_` maps a body id back to its
 * request; `forget` removes both entries together. Asynchronous operations carry a weak pointer to
 * the table and an id instead of an `Exchange`, so their callbacks look the record up again and
 * cope with it, or the whole table, being gone. The paths that drop a record copy the failure text
 * first, because it lives in that record.
 */
#include "http_request_table.h"
#include "util/base64.h"
#include "util/closure.h"
#include "util/worker_job.h"

#include "args.h"
#include "config/app_config.h"
#include "http_headers.h"

#include <optional>

namespace orlune::facilities {

using Json = nlohmann::json;

namespace {

// The upper bound of one read, which may return less. A full chunk of 65536 bytes becomes 87384
// characters of Base64.
constexpr gsize kChunkSize = gsize{64} * 1024;

// Standard Base64 with padding; GLib's decoder would skip what it does not know.
std::optional<GBytesPtr> decode_base64(const std::string &text) {
  if (!is_standard_base64(text)) {
    return std::nullopt;
  }
  gsize length = 0;
  // Empty text gives a null pointer with length 0, which is a valid empty GBytes. Otherwise the
  // GBytes takes over the decoded buffer and frees it.
  guchar *data = text.empty() ? nullptr : g_base64_decode(text.c_str(), &length);
  return GBytesPtr(g_bytes_new_take(data, length));
}

// A non-negative integer, or nothing for null or absent; false when it is something else.
bool count_arg(const Json &args, const char *name, std::optional<std::uint64_t> &out) {
  auto it = args.find(name);
  if (it == args.end() || it->is_null()) {
    out.reset();
    return true;
  }
  // A non-negative integer may be stored as signed or unsigned, so both are accepted. -1 and 2.0
  // are refused, the latter because it is stored as a floating-point number.
  if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0)) {
    out = it->get<std::uint64_t>();
    return true;
  }
  return false;
}

// Returns nothing only for a malformed argument; null or absent gives an empty list. Order and
// repeated names are kept.
std::optional<HttpHeaderList> header_list_arg(const Json &args) {
  HttpHeaderList headers;
  auto it = args.find("headers");
  if (it == args.end() || it->is_null()) {
    return headers;
  }
  if (!it->is_array()) {
    return std::nullopt;
  }
  for (const auto &pair : *it) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return std::nullopt;
    }
    headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
  return headers;
}

// A 304, or a 302 without a Location, is an ordinary final response and not a redirection that the
// limit cut short.
bool is_followable_redirection(SoupMessage *message) {
  switch (soup_message_get_status(message)) {
  case SOUP_STATUS_MOVED_PERMANENTLY:
  case SOUP_STATUS_FOUND:
  case SOUP_STATUS_SEE_OTHER:
  case SOUP_STATUS_TEMPORARY_REDIRECT:
  case SOUP_STATUS_PERMANENT_REDIRECT:
    return soup_message_headers_get_one(soup_message_get_response_headers(message), "Location") !=
           nullptr;
  default:
    return false;
  }
}

// The first TLS connection loads the system's certificate authorities, on the thread that opens
// it (the main one); loaded ahead on a worker, the backend keeps them for that connection.
void load_trusted_authorities_ahead() {
  run_on_worker(
      nullptr,
      [] {
        GTlsDatabase *database = g_tls_backend_get_default_database(g_tls_backend_get_default());
        if (database != nullptr) {
          g_object_unref(database);
        }
        return true;
      },
      [](bool /*loaded*/) {});
}

} // namespace

// The connection limits matter for long streams: over HTTP/1, 16 open bodies from one host make a
// further request to it wait. Its connect timer is already running while it waits.
HttpRequestTable::HttpRequestTable(std::string cookie_file, std::string extra_ca_file)
    : extra_ca_file_(std::move(extra_ca_file)), cookies_(std::move(cookie_file)),
      session_(adopt_gobject(soup_session_new_with_options("timeout", 0U, "max-conns", 64,
                                                           "max-conns-per-host", 16, nullptr))) {
  soup_session_add_feature(session_.get(), SOUP_SESSION_FEATURE(cookies_.jar()));
  load_trusted_authorities_ahead();
}

HttpRequestTable::~HttpRequestTable() {
  // Destroying the exchanges cancels their operations, and the abort then ends what the session
  // still has. Callbacks that arrive later find the weak pointer expired and reject their replies
  // themselves.
  requests_.clear();
  soup_session_abort(session_.get());
}

// The checks come before the message is built, so a rejected call uses up no id and leaves no
// record. Nothing goes out on the network until send().
void HttpRequestTable::fetch(const Invocation &call, Responder reply) {
  const Json &args = call.args;
  auto url = string_arg(args, "url");
  if (!url) {
    reply.reject(missing_arg(call.command, "url"));
    return;
  }
  std::string method = "GET";
  if (auto it = args.find("method"); it != args.end() && !it->is_null()) {
    if (!it->is_string() || !is_http_token(it->get<std::string>())) {
      reply.reject("invalid method: " + it->dump());
      return;
    }
    method = it->get<std::string>();
  }
  GUriPtr uri(g_uri_parse(url->c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr));
  if (!uri) {
    reply.reject("invalid url: " + *url);
    return;
  }
  if (!call.scope.allows(*url)) {
    reply.reject(scope_rejection(*url));
    return;
  }
  // g_uri_parse accepts only absolute URIs and lowers the scheme's case, so the scheme is not null
  // and `HTTPS` matches too. The host can be missing, and origin_of() and the certificate check
  // depend on it.
  std::string_view scheme = g_uri_get_scheme(uri.get());
  const char *host = g_uri_get_host(uri.get());
  if ((scheme != "http" && scheme != "https") || host == nullptr || *host == '\0') {
    reply.reject("invalid url: " + *url);
    return;
  }
  auto given = header_list_arg(args);
  if (!given) {
    reply.reject(invalid_arg(call.command, "headers", "[[name, value], ...]"));
    return;
  }
  if (auto error = http_header_error(*given)) {
    reply.reject(*error);
    return;
  }
  std::optional<GBytesPtr> body;
  if (auto it = args.find("body"); it != args.end() && !it->is_null()) {
    // A value that is not a string leaves `body` unset and so shares the rejection for bad Base64.
    if (it->is_string()) {
      body = decode_base64(it->get<std::string>());
    }
    if (!body) {
      reply.reject(invalid_arg(call.command, "body", "a standard Base64 string or null"));
      return;
    }
  }
  std::optional<std::uint64_t> connect_timeout;
  std::optional<std::uint64_t> max_redirections;
  if (!count_arg(args, "connectTimeout", connect_timeout)) {
    reply.reject(invalid_arg(call.command, "connectTimeout", "milliseconds or null"));
    return;
  }
  if (!count_arg(args, "maxRedirections", max_redirections)) {
    reply.reject(invalid_arg(call.command, "maxRedirections", "a count or null"));
    return;
  }

  auto message = adopt_gobject(soup_message_new_from_uri(method.c_str(), uri.get()));
  auto *request_headers = soup_message_get_request_headers(message.get());
  std::optional<std::string> page_cookie;
  for (const auto &header : outgoing_http_headers(std::move(*given), config::kAssetOrigin)) {
    // Appending instead of replacing keeps repeated headers from the page.
    soup_message_headers_append(request_headers, header.first.c_str(), header.second.c_str());
    if (http_header_named(header, "Cookie")) {
      // Cookie headers `a=1` and `b=2` are joined to `a=1; b=2`, because on_starting() later puts
      // one value in place of the whole header.
      page_cookie = page_cookie ? *page_cookie + "; " + header.second : header.second;
    }
  }
  if (body) {
    // With a null content type libsoup leaves a Content-Type from the page's headers as it is.
    soup_message_set_request_body_from_bytes(message.get(), nullptr, body->get());
  }
  trust_extra_authority(message.get());

  // Requests and bodies draw their ids from this one counter, so a body id passed as a request id
  // is unknown instead of naming another request.
  std::uint64_t id = next_id_++;
  auto exchange = std::make_unique<Exchange>(id, std::move(message), call.scope);
  exchange->page_cookie = std::move(page_cookie);
  exchange->connect_timeout_ms = connect_timeout.value_or(0);
  exchange->max_redirections = max_redirections.value_or(kDefaultRedirections);
  // on_restarted() sets this flag only after a redirection has been followed, so a limit of 0 has
  // to be applied before sending.
  if (exchange->max_redirections == 0) {
    soup_message_add_flags(exchange->message.get(), SOUP_MESSAGE_NO_REDIRECT);
  }
  requests_.emplace(id, std::move(exchange));
  reply.resolve(id);
}

// An end iterator means that the reply was already rejected and the caller must just return.
// find_body() keeps the same rule.
HttpRequestTable::Requests::iterator HttpRequestTable::find_request(const Invocation &call,
                                                                    Responder &reply) {
  auto id = rid_arg(call.args);
  if (!id) {
    reply.reject(invalid_arg(call.command, "rid", "a positive integer"));
    return requests_.end();
  }
  auto it = requests_.find(*id);
  if (it == requests_.end()) {
    reply.reject("unknown request id " + std::to_string(*id));
  }
  return it;
}

HttpRequestTable::Requests::iterator HttpRequestTable::find_body(const Invocation &call,
                                                                 Responder &reply) {
  auto id = rid_arg(call.args);
  if (!id) {
    reply.reject(invalid_arg(call.command, "rid", "a positive integer"));
    return requests_.end();
  }
  auto body = bodies_.find(*id);
  if (body == bodies_.end()) {
    reply.reject("unknown response body id " + std::to_string(*id));
    return requests_.end();
  }
  // A body id is entered only for a stored request and leaves with it in forget(), so this lookup
  // finds the record.
  return requests_.find(body->second);
}

void HttpRequestTable::forget(Requests::iterator it) {
  // The id is read from the exchange, so this comes before the erase that destroys it. Before a
  // response head has arrived there is no entry, and erasing does nothing. References to the
  // exchange dangle after this method.
  bodies_.erase(it->second->body_id);
  requests_.erase(it);
}

void HttpRequestTable::send(const Invocation &call, Responder reply) {
  auto it = find_request(call, reply);
  if (it == requests_.end()) {
    return;
  }
  Exchange &exchange = *it->second;
  if (exchange.phase != Exchange::Phase::Prepared) {
    reply.reject("request " + std::to_string(exchange.id) + " was already sent");
    return;
  }
  // A request cancelled between fetch() and here is never handed to libsoup; this call reports the
  // reason and drops the record.
  if (exchange.cancelled()) {
    auto reason = exchange.failure.empty() ? std::string(kRequestCancelled) : exchange.failure;
    forget(it);
    reply.reject(reason);
    return;
  }
  // The phase blocks a second send, and the signal handlers have to be in place before libsoup
  // starts working on the message.
  exchange.phase = Exchange::Phase::Sending;
  exchange.watch();
  exchange.start_connect_timer();
  soup_session_send_async(session_.get(), exchange.message.get(), G_PRIORITY_DEFAULT,
                          exchange.cancellable.get(), &HttpRequestTable::on_sent,
                          into_closure<SendOp>(weak_from_this(), exchange.id, std::move(reply)));
}

void HttpRequestTable::on_sent(GObject *source, GAsyncResult *result, gpointer data) {
  auto op = from_closure<SendOp>(data);
  GErrorSlot error;
  // The result is collected even if the table is gone, since a stream that did open must still be
  // closed.
  GObjectPtr<GInputStream> stream(
      soup_session_send_finish(SOUP_SESSION(source), result, error.out()));
  if (auto table = op->table.lock()) {
    table->finish_send(op->id, std::move(stream), error, std::move(op->reply));
    return;
  }
  if (stream) {
    discard_stream(stream.get());
  }
  op->reply.reject(kRequestCancelled);
}

void HttpRequestTable::finish_send(std::uint64_t id, GObjectPtr<GInputStream> stream,
                                   const GErrorSlot &error, Responder reply) {
  auto it = requests_.find(id);
  if (it == requests_.end()) {
    if (stream) {
      discard_stream(stream.get());
    }
    reply.reject(kRequestCancelled);
    return;
  }
  Exchange &exchange = *it->second;
  // The timer can still be running when the send failed before the request was written.
  exchange.stop_connect_timer();
  exchange.body = std::move(stream);
  // A cancel may arrive after the stream opened but before this callback ran, so having a stream
  // is not enough to succeed.
  if (!exchange.body || exchange.cancelled()) {
    auto reason = exchange.error_text(error);
    forget(it);
    reply.reject(reason);
    return;
  }
  SoupMessage *message = exchange.message.get();
  // Reaching the limit is no failure in itself: with a limit of 2, a 200 after two redirections is
  // answered normally, and only one more followable redirection is rejected.
  if (exchange.max_redirections > 0 && exchange.redirections >= exchange.max_redirections &&
      is_followable_redirection(message)) {
    forget(it);
    reply.reject("Too many redirects");
    return;
  }

  Json headers = Json::array();
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, soup_message_get_response_headers(message));
  const char *name = nullptr;
  const char *value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value) != FALSE) {
    // Pairs in an array keep repeated headers such as Set-Cookie apart, which an object keyed by
    // name would not.
    headers.push_back(Json::array({name, value}));
  }
  guint status = soup_message_get_status(message);
  const char *reason = soup_message_get_reason_phrase(message);
  // HTTP/2 responses carry no reason phrase.
  std::string status_text =
      reason != nullptr && *reason != '\0' ? reason : soup_status_get_phrase(status);

  exchange.phase = Exchange::Phase::Receiving;
  exchange.body_id = next_id_++;
  bodies_[exchange.body_id] = id;
  // `url` is the message's current URL, so after redirections it is the last one and not the one
  // the page asked for.
  reply.resolve({{"status", status},
                 {"statusText", status_text},
                 {"url", uri_text(soup_message_get_uri(message))},
                 {"headers", std::move(headers)},
                 {"rid", exchange.body_id}});
}

void HttpRequestTable::read_body(const Invocation &call, Responder reply) {
  auto it = find_body(call, reply);
  if (it == requests_.end()) {
    return;
  }
  Exchange &exchange = *it->second;
  // A stream takes one read at a time. The page has to wait for a chunk before asking for the
  // next.
  if (exchange.reading) {
    reply.reject("response body " + std::to_string(exchange.body_id) + " is already being read");
    return;
  }
  if (exchange.cancelled() || !exchange.body) {
    auto reason = exchange.failure.empty() ? std::string(kRequestCancelled) : exchange.failure;
    forget(it);
    reply.reject(reason);
    return;
  }
  // While this is set, drop_body() leaves the stream alone. The operation holds its own reference,
  // so the stream outlives a record that is forgotten during the read.
  exchange.reading = true;
  g_input_stream_read_bytes_async(exchange.body.get(), kChunkSize, G_PRIORITY_DEFAULT,
                                  exchange.cancellable.get(), &HttpRequestTable::on_read,
                                  into_closure<ReadOp>(weak_from_this(), exchange.id,
                                                       ref_gobject(exchange.body.get()),
                                                       std::move(reply)));
}

void HttpRequestTable::on_read(GObject *source, GAsyncResult *result, gpointer data) {
  auto op = from_closure<ReadOp>(data);
  GErrorSlot error;
  GBytesPtr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, error.out()));
  if (auto table = op->table.lock()) {
    table->finish_read(op->id, op->stream.get(), std::move(bytes), error, std::move(op->reply));
    return;
  }
  discard_stream(op->stream.get());
  op->reply.reject(kRequestCancelled);
}

void HttpRequestTable::finish_read(std::uint64_t id, GInputStream *stream, GBytesPtr bytes,
                                   const GErrorSlot &error, Responder reply) {
  auto it = requests_.find(id);
  if (it == requests_.end()) {
    // Forgotten while this read was in flight.
    discard_stream(stream);
    reply.reject(kRequestCancelled);
    return;
  }
  Exchange &exchange = *it->second;
  // Cleared before any forget(), because the exchange's destructor closes the stream only when no
  // read is marked as in flight.
  exchange.reading = false;
  // No bytes object at all means that the read failed; an empty one, handled below, means the end
  // of the body.
  if (!bytes) {
    auto reason = exchange.error_text(error);
    forget(it);
    reply.reject(reason);
    return;
  }
  gsize size = 0;
  const auto *data = static_cast<const guchar *>(g_bytes_get_data(bytes.get(), &size));
  if (size == 0) {
    // At the end the connection can go back to the pool, so close without cancelling.
    GObjectPtr<GInputStream> finished = std::move(exchange.body);
    // The stream was moved out of the exchange so that the destructor run by forget() does not
    // discard it. GIO holds a reference until the close is done.
    g_input_stream_close_async(finished.get(), G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
    forget(it);
    reply.resolve({{"chunk", nullptr}});
    return;
  }
  GCharPtr encoded(g_base64_encode(data, size));
  // The following chunk is read only when the page asks for it, so a slow page holds back the
  // transfer instead of filling memory.
  reply.resolve({{"chunk", encoded.get()}});
}

void HttpRequestTable::cancel(const Invocation &call, Responder reply) {
  auto it = find_request(call, reply);
  if (it == requests_.end()) {
    return;
  }
  // The record stays until the page's next step on it, which is then told the request was
  // cancelled; only the connection goes now.
  Exchange &exchange = *it->second;
  // If a send or a read is in flight, its callback rejects that earlier reply; this command's own
  // reply resolves regardless.
  exchange.abort(kRequestCancelled);
  exchange.drop_body();
  reply.resolve(nullptr);
}

// Unlike cancel(), this removes the record at once. A read in flight then finds no record in
// finish_read(), which discards the stream and rejects the read.
void HttpRequestTable::cancel_body(const Invocation &call, Responder reply) {
  auto it = find_body(call, reply);
  if (it == requests_.end()) {
    return;
  }
  forget(it);
  reply.resolve(nullptr);
}

void HttpRequestTable::trust_extra_authority(SoupMessage *message) {
  if (extra_ca_file_.empty()) {
    return;
  }
  // The certificate is loaded on first use and kept for later requests. If loading fails, the
  // request goes on with the system's authorities alone and the next one tries again.
  if (!extra_ca_) {
    extra_ca_ = adopt_gobject(g_tls_certificate_new_from_file(extra_ca_file_.c_str(), nullptr));
    if (!extra_ca_) {
      return;
    }
  }
  g_signal_connect(message, "accept-certificate", G_CALLBACK(on_accept_certificate),
                   extra_ca_.get());
}

// libsoup emits this signal when the usual verification has turned a certificate down, so one the
// system accepts does not get here. The earlier errors are ignored because they were found against
// the system's authorities; the certificate is verified afresh against the extra one.
gboolean HttpRequestTable::on_accept_certificate(SoupMessage *message, GTlsCertificate *peer,
                                                 GTlsCertificateFlags /*errors*/,
                                                 gpointer authority) {
  // Taken from the message's current URL, so after a redirection the certificate is checked
  // against the new host.
  GUri *uri = soup_message_get_uri(message);
  auto identity = adopt_gobject(
      g_network_address_new(g_uri_get_host(uri), static_cast<guint16>(g_uri_get_port(uri))));
  // Passing the identity makes the host name part of the check: a certificate issued by the extra
  // authority for another host is still refused.
  GTlsCertificateFlags problems = g_tls_certificate_verify(
      peer, G_SOCKET_CONNECTABLE(identity.get()), G_TLS_CERTIFICATE(authority));
  return problems == 0 ? TRUE : FALSE;
}

} // namespace orlune::facilities
