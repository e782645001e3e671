#include "http_facility.h"
#include "util/closure.h"

#include "args.h"
#include "config/app_config.h"
#include "cookie_store.h"
#include "http_headers.h"
#include "util/gobject_ptr.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>

namespace orlune::facilities {

using Json = nlohmann::json;

namespace {

constexpr gsize kChunkSize = gsize{64} * 1024;
constexpr std::uint64_t kDefaultRedirections = 20;
constexpr const char *kCancelled = "Request cancelled";

std::string uri_text(GUri *uri) {
  GCharPtr text(g_uri_to_string(uri));
  return text.get();
}

std::string origin_of(GUri *uri) {
  std::string scheme = g_uri_get_scheme(uri);
  std::string host = g_uri_get_host(uri) != nullptr ? g_uri_get_host(uri) : "";
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  int port = g_uri_get_port(uri);
  if (port < 0) {
    port = scheme == "https" ? 443 : 80;
  }
  return scheme + "://" + host + ":" + std::to_string(port);
}

// Standard Base64 with padding; GLib's decoder skips what it does not know instead of failing.
std::optional<GBytesPtr> decode_base64(const std::string &text) {
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  bool alphabet =
      std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/';
      });
  if (!alphabet) {
    return std::nullopt;
  }
  gsize length = 0;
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
  if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0)) {
    out = it->get<std::uint64_t>();
    return true;
  }
  return false;
}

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

// Closing with a cancelled cancellable drops the connection instead of reading the rest of
// the body off it first. Unreferencing an open stream would close it synchronously.
void discard_stream(GInputStream *stream) {
  auto cancelled = adopt_gobject(g_cancellable_new());
  g_cancellable_cancel(cancelled.get());
  g_input_stream_close_async(stream, G_PRIORITY_DEFAULT, cancelled.get(), nullptr, nullptr);
}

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

std::string scope_rejection(const std::string &url) {
  return "url not allowed on the configured scope: " + url;
}

enum class Phase { Prepared, Sending, Receiving };

// One request from `http.fetch` until its body is read to the end, cancelled or failed.
struct Exchange {
  Exchange(std::uint64_t request_id, GObjectPtr<SoupMessage> request, Scope allowed)
      : id(request_id), message(std::move(request)),
        cancellable(adopt_gobject(g_cancellable_new())), scope(std::move(allowed)),
        origin(origin_of(soup_message_get_uri(message.get()))) {}
  Exchange(const Exchange &) = delete;
  Exchange &operator=(const Exchange &) = delete;
  Exchange(Exchange &&) = delete;
  Exchange &operator=(Exchange &&) = delete;

  ~Exchange() {
    stop_connect_timer();
    g_signal_handlers_disconnect_by_data(message.get(), this);
    g_cancellable_cancel(cancellable.get());
    drop_body();
  }

  // Ends the request from inside; `reason` is what the page is told.
  void abort(std::string reason) {
    if (failure.empty()) {
      failure = std::move(reason);
    }
    g_cancellable_cancel(cancellable.get());
  }

  [[nodiscard]] bool cancelled() const { return g_cancellable_is_cancelled(cancellable.get()); }

  [[nodiscard]] std::string error_text(const GErrorSlot &error) const {
    if (!failure.empty()) {
      return failure;
    }
    if (cancelled() || g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      return kCancelled;
    }
    return error.message();
  }

  // A body with a read in flight is discarded by that read's callback.
  void drop_body() {
    if (body && !reading) {
      discard_stream(body.get());
      body.reset();
    }
  }

  void watch() {
    g_signal_connect(message.get(), "restarted", G_CALLBACK(on_restarted), this);
    g_signal_connect_after(message.get(), "starting", G_CALLBACK(on_starting), this);
  }

  void start_connect_timer() {
    stop_connect_timer();
    if (connect_timeout_ms == 0) {
      return;
    }
    connect_timer = g_timeout_add_full(
        G_PRIORITY_DEFAULT,
        static_cast<guint>(std::min<std::uint64_t>(connect_timeout_ms, G_MAXUINT)),
        [](gpointer data) -> gboolean {
          auto *self = static_cast<Exchange *>(data);
          self->connect_timer = 0;
          self->abort("connection timed out after " + std::to_string(self->connect_timeout_ms) +
                      " ms");
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }

  void stop_connect_timer() {
    if (connect_timer != 0) {
      g_source_remove(connect_timer);
      connect_timer = 0;
    }
  }

  // libsoup is about to send the request to its next URL.
  static void on_restarted(SoupMessage *msg, gpointer data) {
    auto *self = static_cast<Exchange *>(data);
    if (SOUP_STATUS_IS_REDIRECTION(soup_message_get_status(msg))) {
      ++self->redirections;
      GUri *next = soup_message_get_uri(msg);
      std::string url = uri_text(next);
      if (!self->scope.allows(url)) {
        self->abort(scope_rejection(url));
        return;
      }
      // The page's credentials were meant for the origin it asked for; the cookie jar still
      // adds its own cookies for the new one.
      if (origin_of(next) != self->origin) {
        auto *headers = soup_message_get_request_headers(msg);
        for (const char *name : {"Authorization", "Proxy-Authorization", "Cookie"}) {
          soup_message_headers_remove(headers, name);
        }
      }
      if (self->redirections >= self->max_redirections) {
        soup_message_add_flags(msg, SOUP_MESSAGE_NO_REDIRECT);
      }
    }
    self->start_connect_timer();
  }

  // Runs after the cookie jar has written its Cookie header: a page's own Cookie header wins,
  // as long as the request is still on the origin the page asked for.
  static void on_starting(SoupMessage *msg, gpointer data) {
    auto *self = static_cast<Exchange *>(data);
    self->stop_connect_timer();
    if (self->page_cookie && origin_of(soup_message_get_uri(msg)) == self->origin) {
      soup_message_headers_replace(soup_message_get_request_headers(msg), "Cookie",
                                   self->page_cookie->c_str());
    }
  }

  std::uint64_t id;
  std::uint64_t body_id = 0;
  GObjectPtr<SoupMessage> message;
  GObjectPtr<GCancellable> cancellable;
  Scope scope;
  std::string origin; // of the URL the page asked for
  std::optional<std::string> page_cookie;
  std::uint64_t connect_timeout_ms = 0; // 0: no limit
  std::uint64_t max_redirections = kDefaultRedirections;
  std::uint64_t redirections = 0;
  Phase phase = Phase::Prepared;
  std::string failure;
  guint connect_timer = 0;
  GObjectPtr<GInputStream> body;
  bool reading = false;
};

} // namespace

class HttpRequestTable : public std::enable_shared_from_this<HttpRequestTable> {
public:
  HttpRequestTable(std::string cookie_file, std::string extra_ca_file)
      : extra_ca_file_(std::move(extra_ca_file)), cookies_(std::move(cookie_file)),
        session_(adopt_gobject(soup_session_new_with_options("timeout", 0U, "max-conns", 64,
                                                             "max-conns-per-host", 16, nullptr))) {
    soup_session_add_feature(session_.get(), SOUP_SESSION_FEATURE(cookies_.jar()));
  }
  HttpRequestTable(const HttpRequestTable &) = delete;
  HttpRequestTable &operator=(const HttpRequestTable &) = delete;
  HttpRequestTable(HttpRequestTable &&) = delete;
  HttpRequestTable &operator=(HttpRequestTable &&) = delete;

  ~HttpRequestTable() {
    requests_.clear();
    soup_session_abort(session_.get());
  }

  void fetch(const Invocation &call, Responder reply);
  void send(const Invocation &call, Responder reply);
  void read_body(const Invocation &call, Responder reply);
  void cancel(const Invocation &call, Responder reply);
  void cancel_body(const Invocation &call, Responder reply);

private:
  using Requests = std::map<std::uint64_t, std::unique_ptr<Exchange>>;

  struct SendOp {
    std::weak_ptr<HttpRequestTable> table;
    std::uint64_t id;
    Responder reply;
  };
  struct ReadOp {
    std::weak_ptr<HttpRequestTable> table;
    std::uint64_t id;
    GObjectPtr<GInputStream> stream;
    Responder reply;
  };

  static void on_sent(GObject *source, GAsyncResult *result, gpointer data);
  static void on_read(GObject *source, GAsyncResult *result, gpointer data);
  void finish_send(std::uint64_t id, GObjectPtr<GInputStream> stream, const GErrorSlot &error,
                   Responder reply);
  void finish_read(std::uint64_t id, GInputStream *stream, GBytesPtr bytes, const GErrorSlot &error,
                   Responder reply);

  Requests::iterator find_request(const Invocation &call, Responder &reply);
  Requests::iterator find_body(const Invocation &call, Responder &reply);
  void forget(Requests::iterator it);

  // Trusts, besides the system's authorities, the one in `extra_ca_file_` (the sandbox
  // profile's local platform); read when first needed, since the file may appear later.
  void trust_extra_authority(SoupMessage *message);
  static gboolean on_accept_certificate(SoupMessage *message, GTlsCertificate *peer,
                                        GTlsCertificateFlags errors, gpointer authority);

  std::string extra_ca_file_;
  GObjectPtr<GTlsCertificate> extra_ca_;
  CookieStore cookies_;
  GObjectPtr<SoupSession> session_;
  Requests requests_;
  std::map<std::uint64_t, std::uint64_t> bodies_; // body id -> request id
  std::uint64_t next_id_ = 1;                     // shared by requests and bodies
};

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
    soup_message_headers_append(request_headers, header.first.c_str(), header.second.c_str());
    if (http_header_named(header, "Cookie")) {
      page_cookie = page_cookie ? *page_cookie + "; " + header.second : header.second;
    }
  }
  if (body) {
    soup_message_set_request_body_from_bytes(message.get(), nullptr, body->get());
  }
  trust_extra_authority(message.get());

  std::uint64_t id = next_id_++;
  auto exchange = std::make_unique<Exchange>(id, std::move(message), call.scope);
  exchange->page_cookie = std::move(page_cookie);
  exchange->connect_timeout_ms = connect_timeout.value_or(0);
  exchange->max_redirections = max_redirections.value_or(kDefaultRedirections);
  if (exchange->max_redirections == 0) {
    soup_message_add_flags(exchange->message.get(), SOUP_MESSAGE_NO_REDIRECT);
  }
  requests_.emplace(id, std::move(exchange));
  reply.resolve(id);
}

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
  return requests_.find(body->second);
}

void HttpRequestTable::forget(Requests::iterator it) {
  bodies_.erase(it->second->body_id);
  requests_.erase(it);
}

void HttpRequestTable::send(const Invocation &call, Responder reply) {
  auto it = find_request(call, reply);
  if (it == requests_.end()) {
    return;
  }
  Exchange &exchange = *it->second;
  if (exchange.phase != Phase::Prepared) {
    reply.reject("request " + std::to_string(exchange.id) + " was already sent");
    return;
  }
  if (exchange.cancelled()) {
    auto reason = exchange.failure.empty() ? std::string(kCancelled) : exchange.failure;
    forget(it);
    reply.reject(reason);
    return;
  }
  exchange.phase = Phase::Sending;
  exchange.watch();
  exchange.start_connect_timer();
  soup_session_send_async(session_.get(), exchange.message.get(), G_PRIORITY_DEFAULT,
                          exchange.cancellable.get(), &HttpRequestTable::on_sent,
                          into_closure<SendOp>(weak_from_this(), exchange.id, std::move(reply)));
}

void HttpRequestTable::on_sent(GObject *source, GAsyncResult *result, gpointer data) {
  auto op = from_closure<SendOp>(data);
  GErrorSlot error;
  GObjectPtr<GInputStream> stream(
      soup_session_send_finish(SOUP_SESSION(source), result, error.out()));
  if (auto table = op->table.lock()) {
    table->finish_send(op->id, std::move(stream), error, std::move(op->reply));
    return;
  }
  if (stream) {
    discard_stream(stream.get());
  }
  op->reply.reject(kCancelled);
}

void HttpRequestTable::finish_send(std::uint64_t id, GObjectPtr<GInputStream> stream,
                                   const GErrorSlot &error, Responder reply) {
  auto it = requests_.find(id);
  if (it == requests_.end()) {
    if (stream) {
      discard_stream(stream.get());
    }
    reply.reject(kCancelled);
    return;
  }
  Exchange &exchange = *it->second;
  exchange.stop_connect_timer();
  exchange.body = std::move(stream);
  if (!exchange.body || exchange.cancelled()) {
    auto reason = exchange.error_text(error);
    forget(it);
    reply.reject(reason);
    return;
  }
  SoupMessage *message = exchange.message.get();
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
    headers.push_back(Json::array({name, value}));
  }
  guint status = soup_message_get_status(message);
  const char *reason = soup_message_get_reason_phrase(message);
  // HTTP/2 responses carry no reason phrase.
  std::string status_text =
      reason != nullptr && *reason != '\0' ? reason : soup_status_get_phrase(status);

  exchange.phase = Phase::Receiving;
  exchange.body_id = next_id_++;
  bodies_[exchange.body_id] = id;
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
  if (exchange.reading) {
    reply.reject("response body " + std::to_string(exchange.body_id) + " is already being read");
    return;
  }
  if (exchange.cancelled() || !exchange.body) {
    auto reason = exchange.failure.empty() ? std::string(kCancelled) : exchange.failure;
    forget(it);
    reply.reject(reason);
    return;
  }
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
  op->reply.reject(kCancelled);
}

void HttpRequestTable::finish_read(std::uint64_t id, GInputStream *stream, GBytesPtr bytes,
                                   const GErrorSlot &error, Responder reply) {
  auto it = requests_.find(id);
  if (it == requests_.end()) {
    // Forgotten while this read was in flight.
    discard_stream(stream);
    reply.reject(kCancelled);
    return;
  }
  Exchange &exchange = *it->second;
  exchange.reading = false;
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
    g_input_stream_close_async(finished.get(), G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
    forget(it);
    reply.resolve({{"chunk", nullptr}});
    return;
  }
  GCharPtr encoded(g_base64_encode(data, size));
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
  exchange.abort(kCancelled);
  exchange.drop_body();
  reply.resolve(nullptr);
}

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
  if (!extra_ca_) {
    extra_ca_ = adopt_gobject(g_tls_certificate_new_from_file(extra_ca_file_.c_str(), nullptr));
    if (!extra_ca_) {
      return;
    }
  }
  g_signal_connect(message, "accept-certificate", G_CALLBACK(on_accept_certificate),
                   extra_ca_.get());
}

gboolean HttpRequestTable::on_accept_certificate(SoupMessage *message, GTlsCertificate *peer,
                                                 GTlsCertificateFlags /*errors*/,
                                                 gpointer authority) {
  GUri *uri = soup_message_get_uri(message);
  auto identity = adopt_gobject(
      g_network_address_new(g_uri_get_host(uri), static_cast<guint16>(g_uri_get_port(uri))));
  GTlsCertificateFlags problems = g_tls_certificate_verify(
      peer, G_SOCKET_CONNECTABLE(identity.get()), G_TLS_CERTIFICATE(authority));
  return problems == 0 ? TRUE : FALSE;
}

std::string http_cookie_file(std::string_view identifier) {
  GCharPtr path(g_build_filename(g_get_user_cache_dir(), std::string(identifier).c_str(),
                                 ".cookies", nullptr));
  return path.get();
}

HttpFacility::HttpFacility(std::string cookie_file, std::string extra_ca_file)
    : table_(std::make_shared<HttpRequestTable>(std::move(cookie_file), std::move(extra_ca_file))) {
}

HttpFacility::~HttpFacility() = default;

void HttpFacility::register_commands(CommandTable &commands) {
  using Handler = void (HttpRequestTable::*)(const Invocation &, Responder);
  auto add = [&](const char *name, ArgRules args, Handler handler) {
    commands.add(name, std::move(args),
                 [table = std::weak_ptr<HttpRequestTable>(table_), handler](const Invocation &call,
                                                                            Responder reply) {
                   if (auto live = table.lock()) {
                     ((*live).*handler)(call, std::move(reply));
                   } else {
                     reply.reject("the HTTP facility has shut down");
                   }
                 });
  };
  add("http.fetch",
      {{"url", ArgType::String, Presence::Required},
       {"method", ArgType::String, Presence::Nullable},
       {"headers", ArgType::HeaderPairs, Presence::Nullable},
       {"body", ArgType::String, Presence::Nullable},
       {"connectTimeout", ArgType::Count, Presence::Nullable},
       {"maxRedirections", ArgType::Count, Presence::Nullable}},
      &HttpRequestTable::fetch);
  const ArgRules rid{{"rid", ArgType::ResourceId, Presence::Required}};
  add("http.fetch_send", rid, &HttpRequestTable::send);
  add("http.fetch_read_body", rid, &HttpRequestTable::read_body);
  add("http.fetch_cancel", rid, &HttpRequestTable::cancel);
  add("http.fetch_cancel_body", rid, &HttpRequestTable::cancel_body);
}

} // namespace orlune::facilities
