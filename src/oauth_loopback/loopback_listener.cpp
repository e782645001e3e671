#include "loopback_listener.h"

#include "request_line.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

namespace orlune::oauth_loopback {

namespace {

// A request line longer than this without a line feed is refused, so a local process cannot
// make the listener hold an unbounded line.
constexpr size_t kMaxRequestLine = 8192;

void write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return; // the browser went away; nothing more to do for it
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
}

enum class ReadOutcome { Line, TooLong, Failed };

// Reads up to and including the first line feed; a connection closed early yields what came.
ReadOutcome read_request_line(int fd, std::string &line) {
  char buffer[512];
  for (;;) {
    ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_PEEK);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return ReadOutcome::Failed; // timeout or reset
    }
    if (got == 0) {
      return ReadOutcome::Line;
    }
    const char *feed =
        static_cast<const char *>(std::memchr(buffer, '\n', static_cast<size_t>(got)));
    size_t take =
        feed != nullptr ? static_cast<size_t>(feed - buffer) + 1 : static_cast<size_t>(got);
    ssize_t consumed = ::recv(fd, buffer, take, 0);
    if (consumed <= 0) {
      return ReadOutcome::Failed;
    }
    line.append(buffer, static_cast<size_t>(consumed));
    if (feed != nullptr) {
      return ReadOutcome::Line;
    }
    if (line.size() > kMaxRequestLine) {
      return ReadOutcome::TooLong;
    }
  }
}

std::string system_error_text(int error) { return std::strerror(error); }

// Handles one connection; the callback URL when it carried the sign-in result.
std::optional<std::string> serve_connection(int fd, const LoopbackTarget &target,
                                            const ListenerTimings &timings) {
  timeval timeout{};
  timeout.tv_sec = static_cast<time_t>(timings.read_timeout.count() / 1000);
  timeout.tv_usec = static_cast<suseconds_t>((timings.read_timeout.count() % 1000) * 1000);
  (void)::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

  std::string line;
  switch (read_request_line(fd, line)) {
  case ReadOutcome::Failed:
    return std::nullopt;
  case ReadOutcome::TooLong: {
    write_all(fd, kBadRequestResponse);
    // Take what is already waiting (bounded) so closing does not reset the connection
    // before the client has read the answer.
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    for (int i = 0; i < 16 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
    return std::nullopt;
  }
  case ReadOutcome::Line:
    break;
  }
  if (g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr) == FALSE) {
    return std::nullopt;
  }
  auto judgement = judge_request_line(line, target.expected_path);
  switch (judgement.verdict) {
  case Verdict::BadRequest:
    write_all(fd, kBadRequestResponse);
    return std::nullopt;
  case Verdict::NotFound:
    write_all(fd, kNotFoundResponse);
    return std::nullopt;
  case Verdict::Accepted:
    write_all(fd, accepted_response());
    return target.origin + judgement.target;
  }
  return std::nullopt;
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
                  const ListenerTimings &timings) {
  auto deadline = std::chrono::steady_clock::now() + timings.deadline;
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      socket.reset(); // a new sign-in may bind the port as soon as the pages hear of the end
      emit(kErrorEvent, ("Время ожидания входа истекло (10 мин)"));
      return;
    }
    int flags = ::fcntl(socket.get(), F_GETFL, 0);
    if (flags < 0 || ::fcntl(socket.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
      emit(kErrorEvent, ("OAuth loopback: ошибка сокета"));
      return;
    }
    UniqueFd connection(::accept4(socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection) {
      int error = errno;
      if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) {
        std::this_thread::sleep_for(timings.poll);
        continue;
      }
      emit(kErrorEvent, ("accept: " + system_error_text(error)));
      return;
    }
    if (auto callback = serve_connection(connection.get(), target, timings)) {
      connection.reset();
      socket.reset(); // closed before the pages hear of it, so the port is free again
      emit(kCallbackEvent, (*callback));
      return;
    }
  }
}

Result<void> begin_loopback(const std::string &redirect_uri, EmitEvent emit,
                            const ListenerTimings &timings) {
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
                 emit = std::move(emit), timings]() mutable {
      run_listener(std::move(socket), target, emit, timings);
    }).detach();
  } catch (const std::system_error &) {
    // The socket was moved into the thread's closure, which is destroyed with the failure.
    return Error{"failed to spawn thread"};
  }
  return {};
}

} // namespace orlune::oauth_loopback
