// The one-shot loopback listener that catches the browser's redirect at the end of sign-in.
#pragma once

#include "listener_stop.h"
#include "redirect_uri.h"
#include "util/result.h"
#include "util/unique_fd.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace orlune::oauth_loopback {

inline constexpr std::string_view kCallbackEvent = "oauth-loopback-callback";
inline constexpr std::string_view kErrorEvent = "oauth-loopback-error";
// The error event's message when the sign-in page stopped the wait.
inline constexpr std::string_view kCancelledMessage = "Вход отменён";

struct ListenerLimits {
  // How long the listener waits for the redirect, whatever its connections are doing.
  std::chrono::milliseconds deadline{std::chrono::seconds(600)};
  // How long one connection may take, from its acceptance, to send its request head and take
  // its answer; a connection still open then is closed.
  std::chrono::milliseconds connection_timeout{std::chrono::seconds(30)};
  // Connections served at the same time; a further one makes room by closing the oldest.
  size_t max_connections = 64;
};

// Emits one event whose payload is the given string; must be safe to call from any thread.
using EmitEvent = std::function<void(std::string_view event, const std::string &message)>;

// Binds and listens on 127.0.0.1:port; the error is the sign-in page's port message.
Result<UniqueFd> bind_loopback(int port);

// Serves every open connection at once until one carries the sign-in result, the deadline
// passes, the socket fails or `stop` (when given) is requested; emits exactly one event, after
// the listening socket is closed and `stop` was told so.
void run_listener(UniqueFd socket, const LoopbackTarget &target, const EmitEvent &emit,
                  const ListenerLimits &limits = {}, ListenerStop *stop = nullptr);

// The command: checks the redirect URI, binds, and starts the listener on a detached thread,
// which keeps `stop` (may be null) for as long as it runs.
Result<void> begin_loopback(const std::string &redirect_uri, EmitEvent emit,
                            const ListenerLimits &limits = {},
                            std::shared_ptr<ListenerStop> stop = nullptr);

} // namespace orlune::oauth_loopback
