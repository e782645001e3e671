// One request of the HTTP facility, from `http.fetch` until its body is read to the end,
// cancelled or failed: its message, connect timer, redirection checks and body stream.
#pragma once

#include "command.h"
#include "util/gobject_ptr.h"

#include <libsoup/soup.h>

#include <cstdint>
#include <optional>
#include <string>

namespace orlune::facilities {

// libsoup never follows more than this many redirections.
inline constexpr std::uint64_t kDefaultRedirections = 20;
inline constexpr const char *kRequestCancelled = "Request cancelled";

std::string uri_text(GUri *uri);

// "<scheme>://<host in lower case>:<port, the scheme's default when absent>".
std::string origin_of(GUri *uri);

std::string scope_rejection(const std::string &url);

// Closing with a cancelled cancellable drops the connection instead of reading the rest of
// the body off it first. Unreferencing an open stream would close it synchronously.
void discard_stream(GInputStream *stream);

struct Exchange {
  enum class Phase { Prepared, Sending, Receiving };

  Exchange(std::uint64_t request_id, GObjectPtr<SoupMessage> request, Scope allowed);
  Exchange(const Exchange &) = delete;
  Exchange &operator=(const Exchange &) = delete;
  Exchange(Exchange &&) = delete;
  Exchange &operator=(Exchange &&) = delete;
  ~Exchange();

  // Ends the request from inside; `reason` is what the page is told.
  void abort(std::string reason);

  [[nodiscard]] bool cancelled() const;

  [[nodiscard]] std::string error_text(const GErrorSlot &error) const;

  // A body with a read in flight is discarded by that read's callback.
  void drop_body();

  // Follows the message's redirections and the moment it is written.
  void watch();

  void start_connect_timer();
  void stop_connect_timer();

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

  // The message's "restarted" and "starting" handlers, registered by watch().
  static void on_restarted(SoupMessage *msg, gpointer data);
  static void on_starting(SoupMessage *msg, gpointer data);
};

} // namespace orlune::facilities
