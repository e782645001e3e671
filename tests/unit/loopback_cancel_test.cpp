// Stopping a waiting sign-in listener from the sign-in page.
#include "oauth_loopback/loopback_listeners.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace orlune::oauth_loopback;
using namespace std::chrono_literals;

namespace {

// A port nothing listens on right now.
int free_port() {
  auto socket = bind_loopback(0);
  EXPECT_TRUE(socket);
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(socket.value().get(), reinterpret_cast<sockaddr *>(&address), &length);
  return ntohs(address.sin_port);
}

bool connection_refused(int port) {
  orlune::UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::connect(fd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 &&
         errno == ECONNREFUSED;
}

// The events of the listeners, as the pages would hear them.
class Events {
public:
  EmitEvent sink() {
    return [this](std::string_view event, const std::string &message) {
      // Notified under the lock: a waiter that has seen the event may destroy this at once.
      std::lock_guard lock(mutex_);
      events_.emplace_back(std::string(event) + ": " + message);
      changed_.notify_all();
    };
  }
  // The events once there are `count` of them (or after a long while, for a failing test).
  std::vector<std::string> wait_for(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 20s, [&] { return events_.size() >= count; });
    return events_;
  }
  std::vector<std::string> so_far() {
    std::lock_guard lock(mutex_);
    return events_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

// One sign-in listener's port and redirect URI, with the listeners and the events the pages hear.
class LoopbackCancel : public ::testing::Test {
protected:
  Events events;
  LoopbackListeners listeners;
  int port = free_port();
  std::string uri = "http://localhost:" + std::to_string(port) + "/callback";
};

} // namespace

TEST_F(LoopbackCancel, StopsTheWaitingListenerAndFreesItsPort) {
  ASSERT_TRUE(listeners.begin(uri, events.sink()));
  EXPECT_FALSE(connection_refused(port));

  auto stopped = listeners.cancel(uri);
  ASSERT_TRUE(stopped) << stopped.error();
  EXPECT_TRUE(stopped.value());
  // Closed by the time the answer comes: the port is free for the next sign-in at once.
  EXPECT_TRUE(connection_refused(port));
  EXPECT_TRUE(bind_loopback(port));
  EXPECT_EQ(events.wait_for(1),
            std::vector<std::string>{"oauth-loopback-error: " + std::string(kCancelledMessage)});

  // Nothing waits any more; a new sign-in on the same port starts and can be stopped again.
  auto again = listeners.cancel(uri);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again.value());
  ASSERT_TRUE(listeners.begin(uri, events.sink()));
  auto second = listeners.cancel("http://127.0.0.1:" + std::to_string(port) + "/other");
  ASSERT_TRUE(second);
  EXPECT_TRUE(second.value());
  EXPECT_EQ(events.wait_for(2).size(), 2U);
}

TEST_F(LoopbackCancel, LeavesListenersOnOtherPortsAndChecksTheAddress) {
  ASSERT_TRUE(listeners.begin(uri, events.sink()));

  auto other = listeners.cancel("http://localhost:" + std::to_string(free_port()) + "/callback");
  ASSERT_TRUE(other);
  EXPECT_FALSE(other.value());
  EXPECT_FALSE(connection_refused(port));

  auto refused = listeners.cancel("http://example.com:" + std::to_string(port) + "/callback");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Loopback OAuth: только localhost или 127.0.0.1");
  EXPECT_FALSE(connection_refused(port));

  ASSERT_TRUE(listeners.cancel(uri));
  // The listener tells the pages after its socket is closed: hear it before `events` goes away.
  EXPECT_EQ(events.wait_for(1).size(), 1U);
}

TEST_F(LoopbackCancel, AListenerThatEndedIsNotStoppedAgain) {
  ListenerLimits limits;
  limits.deadline = 0ms;
  ASSERT_TRUE(listeners.begin(uri, events.sink(), limits));
  ASSERT_EQ(events.wait_for(1).size(), 1U);
  auto stopped = listeners.cancel(uri);
  ASSERT_TRUE(stopped);
  EXPECT_FALSE(stopped.value());
  EXPECT_EQ(events.so_far(), std::vector<std::string>{
                                 "oauth-loopback-error: Время ожидания входа истекло (10 мин)"});
}
