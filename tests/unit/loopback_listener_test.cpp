// The listener over real sockets on 127.0.0.1.
#include "oauth_loopback/completion_page.h"
#include "oauth_loopback/loopback_listener.h"
#include "oauth_loopback/request_reader.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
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
  bool probe = false;     // what the test's probe found when the event was emitted
};

class Listener {
public:
  // `probe` runs on the listener's thread at the moment it emits its event.
  explicit Listener(const std::string &host = "localhost", ListenerLimits limits = {},
                    std::function<bool()> probe = {}, const std::string &path = "/callback") {
    auto socket = bind_loopback(0);
    EXPECT_TRUE(socket);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socket.value().get(), reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
    auto target = check_redirect_uri("http://" + host + ":" + std::to_string(port) + path);
    EXPECT_TRUE(target);
    thread_ = std::thread([this, socket = std::move(socket).value(), target = target.value(),
                           limits, probe = std::move(probe)]() mutable {
      run_listener(
          std::move(socket), target,
          [this, &probe](std::string_view event, const std::string &message) {
            bool port_free = static_cast<bool>(bind_loopback(port));
            bool probed = probe ? probe() : false;
            std::lock_guard lock(mutex_);
            events_.push_back({std::string(event), message, port_free, probed});
          },
          limits);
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

void send_text(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (sent <= 0) {
      return;
    }
    text.remove_prefix(static_cast<size_t>(sent));
  }
}

struct Reply {
  std::string bytes;
  bool clean_end = false; // the listener closed with FIN, not with a reset
};

// Reads until the listener ends the connection.
Reply read_answer(int fd) {
  Reply answer;
  char buffer[4096];
  for (;;) {
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got > 0) {
      answer.bytes.append(buffer, static_cast<size_t>(got));
    } else {
      answer.clean_end = got == 0;
      return answer;
    }
  }
}

// Sends `request` and reads the whole answer.
std::string round_trip(int port, const std::string &request) {
  int fd = connect_to(port);
  EXPECT_GE(fd, 0);
  send_text(fd, request);
  std::string answer = read_answer(fd).bytes;
  close(fd);
  return answer;
}

// Sends a request whose head is not over yet and reads the answer, which comes as soon as the
// request line is in; the connection stays open until the caller ends the head.
int request_with_open_head(int port, const std::string &line, std::string &answer) {
  int fd = connect_to(port);
  EXPECT_GE(fd, 0);
  send_text(fd, line + "Host: localhost\r\n");
  answer = read_answer(fd).bytes;
  return fd;
}

void end_head(int fd) {
  send_text(fd, "\r\n");
  close(fd);
}

// Whether the listener still holds the connection open without having answered or closed it.
bool still_open(int fd) {
  char byte = 0;
  ssize_t got = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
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

// A redirect address with an escaped character is matched as the browser sends it.
TEST(LoopbackListener, RedirectPathKeepsItsEncoding) {
  Listener listener("localhost", {}, {}, "/call%20back");
  EXPECT_EQ(round_trip(listener.port, "GET /call%2520back?code=1 HTTP/1.1\r\n\r\n"), kNotFound);
  EXPECT_EQ(round_trip(listener.port, "GET /call%20back?code=1 HTTP/1.1\r\n\r\n")
                .rfind("HTTP/1.1 200 OK\r\n", 0),
            0U);
  auto events = listener.wait();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].message,
            "http://localhost:" + std::to_string(listener.port) + "/call%20back?code=1");
}

TEST(LoopbackListener, DeadlineEndsTheWaitAndFreesThePort) {
  Listener listener("localhost", {.deadline = 300ms, .connection_timeout = 1s});
  auto events = listener.wait();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].event, kErrorEvent);
  EXPECT_EQ(events[0].message, "Время ожидания входа истекло (10 мин)");
  EXPECT_TRUE(events[0].port_free);
  EXPECT_EQ(connect_to(listener.port), -1);
  EXPECT_TRUE(bind_loopback(listener.port)) << "the port can be bound again";
}

TEST(LoopbackListener, SilentClientIsDroppedAfterItsOwnTimeout) {
  Listener listener("localhost", {.deadline = 10min, .connection_timeout = 200ms});
  int silent = connect_to(listener.port);
  ASSERT_GE(silent, 0);
  auto dropped = read_answer(silent);
  EXPECT_EQ(dropped.bytes, "") << "a silent connection is closed without an answer";
  close(silent);
  EXPECT_EQ(listener.emitted(), 0U) << "and the listener keeps waiting";
  EXPECT_EQ(round_trip(listener.port, "GET /callback?code=1 HTTP/1.1\r\n").rfind("HTTP/1.1 200", 0),
            0U);
  EXPECT_EQ(listener.wait().size(), 1U);
}

// Browsers open speculative connections that never carry a request; the redirect is answered
// while they are still open.
TEST(LoopbackListener, IdleConnectionsDoNotHoldBackTheRedirect) {
  std::mutex idle_mutex;
  std::vector<int> idle;
  Listener listener("localhost", {}, [&] {
    std::lock_guard lock(idle_mutex);
    return std::all_of(idle.begin(), idle.end(), still_open);
  });
  for (int i = 0; i < 3; ++i) {
    int fd = connect_to(listener.port);
    ASSERT_GE(fd, 0);
    std::lock_guard lock(idle_mutex);
    idle.push_back(fd);
  }
  EXPECT_EQ(round_trip(listener.port, "GET /favicon.ico HTTP/1.1\r\n\r\n"), kNotFound);

  std::string answer;
  int redirect = request_with_open_head(listener.port, "GET /callback?code=1 HTTP/1.1\r\n", answer);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0U);
  {
    std::lock_guard lock(idle_mutex);
    for (int fd : idle) {
      EXPECT_TRUE(still_open(fd)) << "answered while the idle connections are still open";
    }
  }
  end_head(redirect);

  auto events = listener.wait();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].event, kCallbackEvent);
  EXPECT_EQ(events[0].message,
            "http://localhost:" + std::to_string(listener.port) + "/callback?code=1");
  EXPECT_TRUE(events[0].probe) << "the event comes while the idle connections are still open";
  EXPECT_TRUE(events[0].port_free) << "the port is free even with connections still open";
  for (int fd : idle) {
    EXPECT_FALSE(still_open(fd)) << "the listener closes every connection when it stops";
    close(fd);
  }
}

// A peer that sends its request a byte at a time neither holds back the redirect nor wins.
TEST(LoopbackListener, TricklingPeerDoesNotHoldBackTheRedirect) {
  Listener listener;
  int trickler = connect_to(listener.port);
  ASSERT_GE(trickler, 0);
  for (char c : std::string_view("GET /callback?co")) {
    send_text(trickler, std::string_view(&c, 1));
  }
  std::string answer;
  int redirect =
      request_with_open_head(listener.port, "GET /callback?code=real HTTP/1.1\r\n", answer);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0U);
  EXPECT_TRUE(still_open(trickler)) << "answered while the trickling peer is still sending";
  send_text(trickler, "de=fake HTTP/1.1\r\n\r\n");
  end_head(redirect);

  auto events = listener.wait();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].message,
            "http://localhost:" + std::to_string(listener.port) + "/callback?code=real");
  EXPECT_EQ(read_answer(trickler).bytes, "") << "the trickling peer gets no answer";
  close(trickler);
}

// The sign-in wait ends on time even while a peer keeps sending bytes and never ends its line.
TEST(LoopbackListener, TricklingPeerCannotOutlastTheDeadline) {
  Listener listener("localhost", {.deadline = 300ms, .connection_timeout = 1h});
  int trickler = connect_to(listener.port);
  ASSERT_GE(trickler, 0);
  std::atomic<bool> stopped{false};
  std::thread sender([&] {
    while (!stopped && send(trickler, "a", 1, MSG_NOSIGNAL) == 1) {
      std::this_thread::sleep_for(20ms);
    }
  });
  auto events = listener.wait();
  stopped = true;
  sender.join();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].event, kErrorEvent);
  EXPECT_EQ(events[0].message, "Время ожидания входа истекло (10 мин)");
  EXPECT_TRUE(events[0].port_free);
  EXPECT_FALSE(still_open(trickler)) << "the listener closed the trickling connection";
  close(trickler);
}

// Hundreds of connections of every kind at once: the number held open stays bounded and the
// redirect is still answered.
TEST(LoopbackListener, ManyMixedConnections) {
  constexpr size_t kMaxConnections = 16;
  Listener listener("localhost", {.max_connections = kMaxConnections});
  std::vector<int> quiet; // idle or part of a line: the listener can only hold or close these
  std::vector<int> others;
  for (int i = 0; i < 300; ++i) {
    int fd = connect_to(listener.port);
    ASSERT_GE(fd, 0) << i;
    switch (i % 5) {
    case 0:
      quiet.push_back(fd);
      break;
    case 1:
      send_text(fd, "GET /callback?co");
      quiet.push_back(fd);
      break;
    case 2:
      send_text(fd, "GET /favicon.ico HTTP/1.1\r\nHost: x\r\n\r\n");
      others.push_back(fd);
      break;
    case 3:
      send_text(fd, "\xff\xfe\r\n");
      others.push_back(fd);
      break;
    default:
      send_text(fd, std::string(kMaxRequestLine + 100, 'a'));
      others.push_back(fd);
      break;
    }
  }
  // Connections are taken in the order they came, so once this is answered all the ones above
  // have been taken.
  EXPECT_EQ(round_trip(listener.port, "GET /favicon.ico HTTP/1.1\r\n\r\n"), kNotFound);
  size_t held = std::count_if(quiet.begin(), quiet.end(), still_open);
  EXPECT_LE(held, kMaxConnections) << "the number of open connections is bounded";

  std::string answer;
  int redirect = request_with_open_head(listener.port, "GET /callback?code=1 HTTP/1.1\r\n", answer);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0U);
  EXPECT_TRUE(std::any_of(quiet.begin(), quiet.end(), still_open))
      << "answered while the most recent quiet connections are still open";
  end_head(redirect);
  auto events = listener.wait();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].event, kCallbackEvent);
  for (int fd : quiet) {
    EXPECT_FALSE(still_open(fd));
    close(fd);
  }
  for (int fd : others) {
    close(fd);
  }
}

// Whether the listener ended the connection with a reset, as it does when it closes with
// unread bytes; checked once the listener has moved past the connection.
bool was_reset(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
  pollfd polled{fd, POLLIN, 0};
  poll(&polled, 1, 0);
  return error != 0 || (polled.revents & POLLERR) != 0;
}

// The rest of the request head is read before closing, so the peer sees the end of the answer
// and a clean close, not a reset.
TEST(LoopbackListener, ClosesCleanlyAfterTheRestOfTheHead) {
  std::string headers;
  for (int i = 0; i < 60; ++i) {
    headers += "X-Header-" + std::to_string(i) + ": " + std::string(100, 'v') + "\r\n";
  }
  struct Case {
    std::string request;
    std::string answer_start;
    bool reset; // expected
  } cases[] = {
      {"GET /favicon.ico HTTP/1.1\r\n" + headers + "\r\n", kNotFound, false},
      {"HELLO\r\n" + headers + "\r\n", kBadRequest, false},
      {std::string(kMaxRequestLine + 10, 'a') + "\r\n" + headers + "\r\n", kBadRequest, false},
      {"GET /callback?code=\xff HTTP/1.1\r\n" + headers + "\r\n", "", false},
      // A head past the bound is cut short: the answer still arrives first.
      {"GET /favicon.ico HTTP/1.1\r\n" + std::string(kMaxRestOfHead + 20000, 'h'), kNotFound, true},
      {"GET /callback?code=1 HTTP/1.1\r\n" + headers + "\r\n", "HTTP/1.1 200 OK\r\n", false},
  };
  Listener listener;
  for (const auto &c : cases) {
    int fd = connect_to(listener.port);
    ASSERT_GE(fd, 0);
    send_text(fd, c.request);
    auto answer = read_answer(fd);
    if (c.answer_start.starts_with("HTTP/1.1 200")) {
      listener.wait();
    } else {
      // Connections are served in order, so once a later one is answered the listener has
      // finished with this one.
      EXPECT_EQ(round_trip(listener.port, "GET /favicon.ico HTTP/1.1\r\n\r\n"), kNotFound);
    }
    EXPECT_EQ(answer.bytes.substr(0, c.answer_start.size()), c.answer_start)
        << c.request.substr(0, 40);
    EXPECT_EQ(!answer.clean_end || was_reset(fd), c.reset) << c.request.substr(0, 40);
    close(fd);
  }
  EXPECT_EQ(listener.emitted(), 1U);
}
