/*
 * Carries a stop request to a polling thread and the news of the closed socket back. The request
 * is an eventfd, which fits into poll() and stays readable because the listener never reads it.
 * The news is a flag under a mutex, with a condition variable for waiters.
 */
#include "listener_stop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace orlune::oauth_loopback {

Result<std::shared_ptr<ListenerStop>> ListenerStop::create() {
  UniqueFd event(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!event) {
    return Error{std::string("eventfd: ") + std::strerror(errno)};
  }
  return std::shared_ptr<ListenerStop>(new ListenerStop(std::move(event)));
}

void ListenerStop::request() {
  const std::uint64_t one = 1;
  // A full counter (never reached here) still leaves the descriptor readable.
  while (::write(event_.get(), &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void ListenerStop::mark_closed() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  closed_changed_.notify_all();
}

bool ListenerStop::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

bool ListenerStop::wait_closed(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Returns at once if already closed; false means the limit ran out.
  return closed_changed_.wait_for(lock, limit, [this] { return closed_; });
}

} // namespace orlune::oauth_loopback
