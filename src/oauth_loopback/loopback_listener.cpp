#include "loopback_listener.h"

#include "request_reader.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace orlune::oauth_loopback {

namespace {

using Clock = std::chrono::steady_clock;

std::string system_error_text(int error) { return std::strerror(error); }

// The poll timeout that wakes the loop at `when` (never early, never negative).
int milliseconds_until(Clock::time_point when, Clock::time_point now) {
  if (when <= now) {
    return 0;
  }
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::min<decltype(wait)>(wait, INT_MAX));
}

// Errors accept() passes on from a connection that failed before it was taken: the listener
// carries on as if that connection had never come.
bool is_transient_accept_error(int error) {
  switch (error) {
  case EINTR:
  case ECONNABORTED:
  case EPROTO:
  case ENETDOWN:
  case ENOPROTOOPT:
  case EHOSTDOWN:
  case ENONET:
  case EHOSTUNREACH:
  case EOPNOTSUPP:
  case ENETUNREACH:
    return true;
  default:
    return false;
  }
}

// One accepted connection: its request head is read as it arrives, the answer is written as the
// socket takes it, and the connection is finished once both are done.
class Connection {
public:
  Connection(UniqueFd fd, Clock::time_point deadline, std::string expected_path)
      : fd_(std::move(fd)), deadline_(deadline), reader_(std::move(expected_path)) {}

  [[nodiscard]] int fd() const { return fd_.get(); }
  [[nodiscard]] Clock::time_point deadline() const { return deadline_; }
  [[nodiscard]] bool accepted() const { return reader_.answer() == Answer::Accepted; }
  [[nodiscard]] const std::string &target() const { return reader_.target(); }
  [[nodiscard]] bool finished() const { return broken_ || (write_closed_ && reader_.head_done()); }

  [[nodiscard]] short wanted_events() const {
    short events = 0;
    if (!reader_.head_done()) {
      events |= POLLIN;
    }
    if (answered_ && sent_ < output_.size()) {
      events |= POLLOUT;
    }
    return events;
  }

  // Does what the socket allows now, given the events poll reported for it.
  void serve(short revents) {
    if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !reader_.head_done()) {
      receive();
    }
    if (!answered_ && reader_.answer() != Answer::None) {
      output_ = response_for(reader_.answer());
      answered_ = true;
    }
    if (answered_ && !broken_) {
      flush();
    }
  }

private:
  void receive() {
    char buffer[4096];
    // A bounded number of reads per round keeps one fast peer from starving the others.
    for (int round = 0; round < 16 && !reader_.head_done(); ++round) {
      ssize_t got = ::recv(fd_.get(), buffer, sizeof buffer, 0);
      if (got > 0) {
        reader_.take(std::string_view(buffer, static_cast<size_t>(got)));
      } else if (got == 0) {
        reader_.take_end();
      } else if (errno == EINTR) {
        continue;
      } else {
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
          broken_ = true; // reset or another failure: nothing more to do for this peer
        }
        return;
      }
    }
  }

  // Writes what the socket takes; once the whole answer is out, the write side is closed so the
  // peer sees the end of the answer while the rest of its head is still read.
  void flush() {
    while (sent_ < output_.size()) {
      ssize_t written =
          ::send(fd_.get(), output_.data() + sent_, output_.size() - sent_, MSG_NOSIGNAL);
      if (written < 0) {
        if (errno == EINTR) {
          continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
          broken_ = true;
        }
        return;
      }
      sent_ += static_cast<size_t>(written);
    }
    if (!write_closed_) {
      (void)::shutdown(fd_.get(), SHUT_WR);
      write_closed_ = true;
    }
  }

  UniqueFd fd_;
  Clock::time_point deadline_;
  RequestReader reader_;
  std::string output_;
  size_t sent_ = 0;
  bool answered_ = false;
  bool write_closed_ = false;
  bool broken_ = false;
};

// Takes every pending connection (at most one round's worth); the error number of a failure that
// ends the listener, if one happened.
std::optional<int> accept_pending(int listening, std::deque<Connection> &connections,
                                  const LoopbackTarget &target, const ListenerLimits &limits,
                                  size_t max_connections) {
  for (size_t taken = 0; taken < max_connections; ++taken) {
    UniqueFd fd(::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd) {
      int error = errno;
      if (error == EAGAIN || error == EWOULDBLOCK) {
        return std::nullopt;
      }
      if (is_transient_accept_error(error)) {
        continue;
      }
      return error;
    }
    if (connections.size() >= max_connections) {
      // Idle and trickling peers cannot crowd out the browser: the oldest one gives way.
      connections.pop_front();
    }
    connections.emplace_back(std::move(fd), Clock::now() + limits.connection_timeout,
                             target.expected_path);
  }
  return std::nullopt;
}

// After the redirect was accepted: the browser still gets its whole answer and a clean close,
// within that connection's own time.
void finish_accepted(Connection &connection) {
  while (!connection.finished()) {
    auto now = Clock::now();
    if (now >= connection.deadline()) {
      return;
    }
    pollfd polled{connection.fd(), connection.wanted_events(), 0};
    int ready = ::poll(&polled, 1, milliseconds_until(connection.deadline(), now));
    if (ready < 0 && errno != EINTR) {
      return;
    }
    if (ready > 0) {
      connection.serve(polled.revents);
    }
  }
}

} // namespace

Result<UniqueFd> bind_loopback(int port) {
  auto failure = [port](int error) {
    return Error{"Порт " + std::to_string(port) +
                 " занят или недоступен: " + system_error_text(error)};
  };
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) {
    return failure(errno);
  }
  int reuse = 1;
  (void)::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      ::listen(fd.get(), SOMAXCONN) != 0) {
    return failure(errno);
  }
  return fd;
}

void run_listener(UniqueFd socket, const LoopbackTarget &target, const EmitEvent &emit,
                  const ListenerLimits &limits, ListenerStop *stop_request) {
  const auto deadline = Clock::now() + limits.deadline;
  const size_t max_connections = std::max<size_t>(limits.max_connections, 1);
  std::deque<Connection> connections; // oldest first
  auto close_socket = [&] {
    socket.reset();
    if (stop_request != nullptr) {
      stop_request->mark_closed();
    }
  };
  // Every way out closes the listening socket before the pages hear of the end, so a new
  // sign-in may bind the port at once.
  auto stop = [&](std::string_view event, const std::string &message) {
    close_socket();
    connections.clear();
    emit(event, message);
  };

  int flags = ::fcntl(socket.get(), F_GETFL, 0);
  if (flags < 0 || ::fcntl(socket.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
    stop(kErrorEvent, "OAuth loopback: ошибка сокета");
    return;
  }
  std::vector<pollfd> polled;
  for (;;) {
    auto now = Clock::now();
    if (now >= deadline) {
      stop(kErrorEvent, "Время ожидания входа истекло (10 мин)");
      return;
    }
    std::erase_if(connections, [now](const Connection &connection) {
      return connection.finished() || connection.deadline() <= now;
    });

    polled.clear();
    polled.push_back({socket.get(), POLLIN, 0});
    auto wake = deadline;
    for (const auto &connection : connections) {
      polled.push_back({connection.fd(), connection.wanted_events(), 0});
      wake = std::min(wake, connection.deadline());
    }
    // The stop request is polled last, so the connections keep their places after the socket.
    polled.push_back({stop_request != nullptr ? stop_request->fd() : -1, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), milliseconds_until(wake, now)) < 0) {
      if (errno == EINTR) {
        continue;
      }
      stop(kErrorEvent, "OAuth loopback: ошибка сокета");
      return;
    }
    if (polled.back().revents != 0) {
      stop(kErrorEvent, std::string(kCancelledMessage));
      return;
    }

    for (size_t i = 0; i < connections.size(); ++i) {
      if (polled[i + 1].revents != 0) {
        connections[i].serve(polled[i + 1].revents);
      }
      if (connections[i].accepted()) {
        Connection accepted = std::move(connections[i]);
        close_socket(); // closed before the pages hear of it, so the port is free again
        emit(kCallbackEvent, target.origin + accepted.target());
        finish_accepted(accepted);
        return;
      }
    }

    if (polled[0].revents != 0) {
      if (auto error = accept_pending(socket.get(), connections, target, limits, max_connections)) {
        stop(kErrorEvent, "accept: " + system_error_text(*error));
        return;
      }
    }
  }
}

Result<void> begin_loopback(const std::string &redirect_uri, EmitEvent emit,
                            const ListenerLimits &limits, std::shared_ptr<ListenerStop> stop) {
  auto target = check_redirect_uri(redirect_uri);
  if (!target) {
    return Error{target.error()};
  }
  auto socket = bind_loopback(target.value().port);
  if (!socket) {
    return Error{socket.error()};
  }
  try {
    std::thread([socket = std::move(socket).value(), target = std::move(target).value(),
                 emit = std::move(emit), limits, stop = std::move(stop)]() mutable {
      run_listener(std::move(socket), target, emit, limits, stop.get());
    }).detach();
  } catch (const std::system_error &) {
    // The socket was moved into the thread's closure, which is destroyed with the failure.
    return Error{"failed to spawn thread"};
  }
  return {};
}

} // namespace orlune::oauth_loopback
