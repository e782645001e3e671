// The listener over real sockets on 127.0.0.1.
#include "oauth_loopback/completion_page.h"
#include "oauth_loopback/loopback_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace orlune::oauth_loopback;
using namespace std::chrono_literals;

namespace {

struct Emitted {
  std::string event;
  std::string message;
  bool port_free = false; // whether the port could be bound again when the event was emitted
};

class Listener {
public:
  explicit Listener(const std::string &host = "localhost", ListenerTimings timings = {}) {
    auto socket = bind_loopback(0);
    EXPECT_TRUE(socket);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socket.value().get(), reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
    auto target = check_redirect_uri("http://" + host + ":" + std::to_string(port) + "/callback");
    EXPECT_TRUE(target);
    thread_ = std::thread(
        [this, socket = std::move(socket).value(), target = target.value(), timings]() mutable {
          run_listener(
              std::move(socket), target,
              [this](std::string_view event, const std::string &message) {
                bool port_free = static_cast<bool>(bind_loopback(port));
                std::lock_guard lock(mutex_);
                events_.push_back({std::string(event), message, port_free});
              },
              timings);
        });
  }
  Listener(const Listener &) = delete;
  Listener &operator=(const Listener &) = delete;
  ~Listener() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  std::vector<Emitted> wait() {
    thread_.join();
    std::lock_guard lock(mutex_);
    return events_;
  }
  size_t emitted() {
    std::lock_guard lock(mutex_);
    return events_.size();
  }

  int port = 0;

private:
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Emitted> events_;
};

int connect_to(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends `request` and reads the whole answer.
std::string round_trip(int port, const std::string &request) {
  int fd = connect_to(port);
  EXPECT_GE(fd, 0);
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) {
    answer.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return answer;
}

const std::string kNotFound = "HTTP/1.1 404\r\nConnection: close\r\n\r\n";
const std::string kBadRequest = "HTTP/1.1 400\r\nConnection: close\r\n\r\n";

} // namespace

TEST(LoopbackListener, AnswersStrayRequestsThenAcceptsTheRedirect) {
  Listener listener;
  EXPECT_EQ(round_trip(listener.port, "GET /favicon.ico HTTP/1.1\r\nHost: x\r\n\r\n"), kNotFound);
  EXPECT_EQ(round_trip(listener.port, "GET /callbackx?code=1 HTTP/1.1\r\n"), kNotFound);
  // A visit to the callback path that carries no sign-in result does not end the sign-in.
  EXPECT_EQ(round_trip(listener.port, "GET /callback HTTP/1.1\r\n\r\n"), kNotFound);
  EXPECT_EQ(round_trip(listener.port, "GET /callback?state=xyz HTTP/1.1\r\n\r\n"), kNotFound);
  EXPECT_EQ(round_trip(listener.port, "HELLO\r\n"), kBadRequest);
  EXPECT_EQ(round_trip(listener.port, "\r\n"), kBadRequest);
  EXPECT_EQ(round_trip(listener.port, std::string(9000, 'a')), kBadRequest);
  EXPECT_EQ(round_trip(listener.port, "GET /callback?code=\xff HTTP/1.1\r\n"), "") << "not UTF-8";
  EXPECT_EQ(listener.emitted(), 0U);

  std::string page(completion_page());
  EXPECT_EQ(
      round_trip(listener.port, "GET /callback?code=abc&state=xyz HTTP/1.1\r\nHost: x\r\n\r\n"),
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
          std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
  auto events = listener.wait();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].event, kCallbackEvent);
  EXPECT_EQ(events[0].message,
            "http://localhost:" + std::to_string(listener.port) + "/callback?code=abc&state=xyz");
  EXPECT_TRUE(events[0].port_free) << "the port is released before the pages hear of it";
  EXPECT_EQ(connect_to(listener.port), -1) << "the port is closed after the answer";
}

TEST(LoopbackListener, ErrorsTravelInTheCallbackUrlAndTheHostIsKept) {
  Listener listener("127.0.0.1");
  EXPECT_EQ(round_trip(listener.port, "GET /callback/x?error=access_denied HTTP/1.1\r\n")
                .rfind("HTTP/1.1 200 OK\r\n", 0),
            0U);
  auto events = listener.wait();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].event, kCallbackEvent);
  EXPECT_EQ(events[0].message, "http://127.0.0.1:" + std::to_string(listener.port) +
                                   "/callback/x?error=access_denied");
}

TEST(LoopbackListener, DeadlineEndsTheWaitAndFreesThePort) {
  Listener listener("localhost", {.deadline = 300ms, .poll = 20ms, .read_timeout = 1s});
  auto events = listener.wait();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].event, kErrorEvent);
  EXPECT_EQ(events[0].message, "Время ожидания входа истекло (10 мин)");
  EXPECT_TRUE(events[0].port_free);
  EXPECT_EQ(connect_to(listener.port), -1);
  EXPECT_TRUE(bind_loopback(listener.port)) << "the port can be bound again";
}

TEST(LoopbackListener, SilentClientIsDroppedAfterTheReadTimeout) {
  Listener listener("localhost", {.deadline = 5s, .poll = 20ms, .read_timeout = 200ms});
  int silent = connect_to(listener.port);
  ASSERT_GE(silent, 0);
  // The silent connection holds the listener only until its read timeout.
  EXPECT_EQ(round_trip(listener.port, "GET /callback?code=1 HTTP/1.1\r\n").rfind("HTTP/1.1 200", 0),
            0U);
  close(silent);
  EXPECT_EQ(listener.wait().size(), 1U);
}
