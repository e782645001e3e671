// The sign-in listeners this process runs, by port, so the sign-in page can stop the one it
// started instead of leaving it to wait out its deadline.
#pragma once

#include "listener_stop.h"
#include "loopback_listener.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace orlune::oauth_loopback {

// How long a stop waits for the listener to close its socket; it wakes at once, so this only
// bounds a listener that is somehow stuck.
inline constexpr std::chrono::milliseconds kStopWait{5000};

class LoopbackListeners {
public:
  // begin_loopback, remembering the listener under its port.
  Result<void> begin(const std::string &redirect_uri, EmitEvent emit,
                     const ListenerLimits &limits = {});

  // Stops the listener waiting on the redirect URI's port, if one is: it emits
  // "oauth-loopback-error" with kCancelledMessage. Answers once its socket is closed (so a new
  // sign-in can bind the port at once): true when a listener was stopped, false when none was
  // waiting. The redirect URI is checked as by begin, with the same rejections. Blocks for at
  // most kStopWait, so it belongs on a worker thread.
  Result<bool> cancel(const std::string &redirect_uri);

private:
  // Forgets listeners that have ended; the caller holds the lock.
  void prune();

  std::mutex mutex_;
  std::map<int, std::shared_ptr<ListenerStop>> running_;
};

} // namespace orlune::oauth_loopback
