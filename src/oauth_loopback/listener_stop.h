// A request, from any thread, that a running loopback listener stop now, and the news that its
// listening socket is closed.
#pragma once

#include "util/result.h"
#include "util/unique_fd.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace orlune::oauth_loopback {

class ListenerStop {
public:
  static Result<std::shared_ptr<ListenerStop>> create();

  ListenerStop(const ListenerStop &) = delete;
  ListenerStop &operator=(const ListenerStop &) = delete;
  ListenerStop(ListenerStop &&) = delete;
  ListenerStop &operator=(ListenerStop &&) = delete;
  ~ListenerStop() = default;

  // Readable once a stop was requested; the listener polls it with its sockets.
  [[nodiscard]] int fd() const { return event_.get(); }
  void request();

  // Called by the listener once its listening socket is closed (any number of times).
  void mark_closed();
  [[nodiscard]] bool closed() const;
  // Whether the socket was closed within `limit`.
  bool wait_closed(std::chrono::milliseconds limit);

private:
  explicit ListenerStop(UniqueFd event) : event_(std::move(event)) {}

  UniqueFd event_;
  mutable std::mutex mutex_;
  std::condition_variable closed_changed_;
  bool closed_ = false;
};

} // namespace orlune::oauth_loopback
