/*
 * Keeps the state of one request and ties libsoup's signals to its limits. `watch` connects the
 * signals and so has to run before the message is sent. A restart counts and checks a redirection
 * and starts the connect timer anew, and the starting signal stops that timer. An expired timer
 * and a refused redirection both end in `abort`, which records a reason and cancels the shared
 * cancellable; the pending operation then fails and `error_text` finds that reason.
 */
#include "http_exchange.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace orlune::facilities {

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

std::string scope_rejection(const std::string &url) {
  return "url not allowed on the configured scope: " + url;
}

void discard_stream(GInputStream *stream) {
  auto cancelled = adopt_gobject(g_cancellable_new());
  g_cancellable_cancel(cancelled.get());
  g_input_stream_close_async(stream, G_PRIORITY_DEFAULT, cancelled.get(), nullptr, nullptr);
}

// `origin` is computed from the member `message`, which is declared before it and so already set;
// `request` has been moved from by then.
Exchange::Exchange(std::uint64_t request_id, GObjectPtr<SoupMessage> request, Scope allowed)
    : id(request_id), message(std::move(request)), cancellable(adopt_gobject(g_cancellable_new())),
      scope(std::move(allowed)), origin(origin_of(soup_message_get_uri(message.get()))) {}

// The timer and the signal handlers hold a plain `this`, so they are removed before the object
// goes.
Exchange::~Exchange() {
  stop_connect_timer();
  g_signal_handlers_disconnect_by_data(message.get(), this);
  g_cancellable_cancel(cancellable.get());
  drop_body();
}

void Exchange::abort(std::string reason) {
  // The first reason wins: a cancel after a connect timeout still reports the timeout.
  if (failure.empty()) {
    failure = std::move(reason);
  }
  g_cancellable_cancel(cancellable.get());
}

bool Exchange::cancelled() const { return g_cancellable_is_cancelled(cancellable.get()); }

std::string Exchange::error_text(const GErrorSlot &error) const {
  if (!failure.empty()) {
    return failure;
  }
  if (cancelled() || g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return kRequestCancelled;
  }
  return error.message();
}

void Exchange::drop_body() {
  // GIO allows one pending operation per stream, so a close during a read would be refused.
  if (body && !reading) {
    discard_stream(body.get());
    body.reset();
  }
}

void Exchange::watch() {
  g_signal_connect(message.get(), "restarted", G_CALLBACK(on_restarted), this);
  // An after-handler runs behind the ordinary ones even when it was connected before them, which
  // the Cookie override relies on.
  g_signal_connect_after(message.get(), "starting", G_CALLBACK(on_starting), this);
}

void Exchange::start_connect_timer() {
  stop_connect_timer();
  if (connect_timeout_ms == 0) {
    return;
  }
  // The interval is a guint, so a longer timeout is capped at G_MAXUINT instead of wrapping to a
  // short one.
  connect_timer = g_timeout_add_full(
      G_PRIORITY_DEFAULT,
      static_cast<guint>(std::min<std::uint64_t>(connect_timeout_ms, G_MAXUINT)),
      [](gpointer data) -> gboolean {
        auto *self = static_cast<Exchange *>(data);
        // The source ends with this callback, so its id is cleared; stop_connect_timer() would
        // otherwise remove a source that is gone.
        self->connect_timer = 0;
        self->abort("connection timed out after " + std::to_string(self->connect_timeout_ms) +
                    " ms");
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void Exchange::stop_connect_timer() {
  if (connect_timer != 0) {
    g_source_remove(connect_timer);
    connect_timer = 0;
  }
}

// libsoup is about to send the request to its next URL.
void Exchange::on_restarted(SoupMessage *msg, gpointer data) {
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
    // With a limit of 2, the second redirection is still followed but sets the flag, so a third
    // redirection response is handed back unfollowed.
    if (self->redirections >= self->max_redirections) {
      soup_message_add_flags(msg, SOUP_MESSAGE_NO_REDIRECT);
    }
  }
  self->start_connect_timer();
}

// Runs after the cookie jar has written its Cookie header: a page's own Cookie header wins,
// as long as the request is still on the origin the page asked for.
void Exchange::on_starting(SoupMessage *msg, gpointer data) {
  auto *self = static_cast<Exchange *>(data);
  self->stop_connect_timer();
  if (self->page_cookie && origin_of(soup_message_get_uri(msg)) == self->origin) {
    soup_message_headers_replace(soup_message_get_request_headers(msg), "Cookie",
                                 self->page_cookie->c_str());
  }
}

} // namespace orlune::facilities
