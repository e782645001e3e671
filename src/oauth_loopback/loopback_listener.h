// The one-shot loopback listener that catches the browser's redirect at the end of sign-in.
#pragma once

#include "redirect_uri.h"
#include "util/result.h"
#include "util/unique_fd.h"

#include <chrono>
#include <functional>
#include <string>

namespace orlune::oauth_loopback {

inline constexpr std::string_view kCallbackEvent = "oauth-loopback-callback";
inline constexpr std::string_view kErrorEvent = "oauth-loopback-error";

struct ListenerTimings {
  std::chrono::milliseconds deadline{std::chrono::seconds(600)};
  std::chrono::milliseconds poll{100};
  std::chrono::milliseconds read_timeout{std::chrono::seconds(30)};
};

// Emits one event whose payload is the given string; must be safe to call from any thread.
using EmitEvent = std::function<void(std::string_view event, const std::string &message)>;

// Binds and listens on 127.0.0.1:port; the error is the sign-in page's port message.
Result<UniqueFd> bind_loopback(int port);

// Serves connections one after the other until one carries the sign-in result, the deadline
// passes or the socket fails; emits exactly one event and closes the socket.
void run_listener(UniqueFd socket, const LoopbackTarget &target, const EmitEvent &emit,
                  const ListenerTimings &timings = {});

// The command: checks the redirect URI, binds, and starts the listener on a detached thread.
Result<void> begin_loopback(const std::string &redirect_uri, EmitEvent emit,
                            const ListenerTimings &timings = {});

} // namespace orlune::oauth_loopback
