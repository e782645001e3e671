/*
 * Keeps a stop handle per port for the listeners started here, so a later call with the same
 * redirect URI can end one. begin and cancel both derive the port through check_redirect_uri and
 * share running_ under mutex_.
 */
#include "loopback_listeners.h"

namespace orlune::oauth_loopback {

void LoopbackListeners::prune() {
  std::erase_if(running_, [](const auto &entry) { return entry.second->closed(); });
}

Result<void> LoopbackListeners::begin(const std::string &redirect_uri, EmitEvent emit,
                                      const ListenerLimits &limits) {
  auto target = check_redirect_uri(redirect_uri);
  if (!target) {
    return Error{target.error()};
  }
  auto stop = ListenerStop::create();
  if (!stop) {
    return Error{stop.error()};
  }
  // The lock spans the start and the insert, so a cancel cannot run between them and report false
  // for a listener that has already started.
  std::lock_guard lock(mutex_);
  prune();
  auto started = begin_loopback(redirect_uri, std::move(emit), limits, stop.value());
  if (started) {
    running_[target.value().port] = std::move(stop).value();
  }
  return started;
}

Result<bool> LoopbackListeners::cancel(const std::string &redirect_uri) {
  auto target = check_redirect_uri(redirect_uri);
  if (!target) {
    return Error{target.error()};
  }
  std::shared_ptr<ListenerStop> stop;
  {
    std::lock_guard lock(mutex_);
    prune();
    auto found = running_.find(target.value().port);
    if (found == running_.end()) {
      return false;
    }
    stop = found->second;
    running_.erase(found);
  }
  // Runs outside the lock, so a wait of up to kStopWait does not hold up other begin or cancel
  // calls.
  stop->request();
  if (!stop->wait_closed(kStopWait)) {
    return Error{"the sign-in listener on port " + std::to_string(target.value().port) +
                 " did not stop"};
  }
  return true;
}

} // namespace orlune::oauth_loopback
