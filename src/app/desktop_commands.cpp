/*
 * Implements the shell's own page commands and the file reading behind one of them.
 * register_desktop_commands() adds the handlers to the router; most answer at once, while
 * read_file_base64 passes its path and responder to a worker, which first asks the picked files
 * for the real path and then reads and encodes it. The handlers share the window registry and the
 * list of picked files.
 */
#include "desktop_commands.h"
#include "util/worker_job.h"

#include "facilities/args.h"
#include "util/gobject_ptr.h"
#include "util/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <gio/gio.h>
#include <memory>

namespace orlune::app {

namespace {

// Called once directories and regular files are ruled out, so the last line covers only types the
// tests above do not know.
std::string file_kind(mode_t mode) {
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "not a plain file";
}

std::string too_large(std::uint64_t size) {
  return "File too large: " + std::to_string(size) + " bytes, more than the limit of " +
         std::to_string(kMaxReadFileBytes) + " bytes";
}

} // namespace

Result<std::string> read_file_base64(const std::string &path) {
  // c_str() ends at the first NUL for open(), so a longer name would silently open the shorter
  // path before it.
  if (path.find('\0') != std::string::npos) {
    return Error{"Invalid path: it contains a NUL character"};
  }
  // Non-blocking, so that opening a FIFO does not wait for a writer; what is opened is then
  // judged by the descriptor itself.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) {
    return Error{std::strerror(errno)};
  }
  struct stat info {};
  // Asks the open descriptor, not the path, so the type and size belong to the very file that is
  // read below even if the path is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0) {
    return Error{std::strerror(errno)};
  }
  // Opening a directory read-only succeeds, so the usual system text is produced here.
  if (S_ISDIR(info.st_mode)) {
    return Error{std::strerror(EISDIR)};
  }
  if (!S_ISREG(info.st_mode)) {
    return Error{"Not a regular file: " + file_kind(info.st_mode)};
  }
  auto size = static_cast<std::uint64_t>(info.st_size);
  // Exactly 104857600 bytes still passes and one more is refused. At the limit the Base64 text has
  // 139810136 characters.
  if (size > kMaxReadFileBytes) {
    return Error{too_large(size)};
  }
  std::string bytes;
  bytes.reserve(static_cast<size_t>(size));
  constexpr size_t kChunk = size_t{64} * 1024;
  auto buffer = std::make_unique<char[]>(kChunk);
  // Reads to the end instead of trusting st_size, which serves only as a first check and a
  // reservation; files under /proc, for example, report 0 yet have content.
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer.get(), kChunk);
    if (got < 0) {
      // A signal interrupted the read before any data came, so it is simply tried again.
      if (errno == EINTR) {
        continue;
      }
      return Error{std::strerror(errno)};
    }
    if (got == 0) {
      break;
    }
    // The check after this append lets the text pass the limit by at most one chunk of 64 KiB
    // before the read fails.
    bytes.append(buffer.get(), static_cast<size_t>(got));
    // A file that grows while it is read stops at the limit all the same.
    if (bytes.size() > kMaxReadFileBytes) {
      return Error{too_large(bytes.size())};
    }
  }
  if (bytes.empty()) {
    return std::string{};
  }
  GCharPtr encoded(g_base64_encode(reinterpret_cast<const guchar *>(bytes.data()), bytes.size()));
  return std::string(encoded.get());
}

std::string greeting(const std::string &name) {
  return "Hello, " + name + "! You've been greeted from Orlune.";
}

// "main" is configured as not visible, so this brings it on screen. If it is not registered, only
// the splash screen is closed and app_ready still succeeds.
void hand_over_from_splash(facilities::WindowRegistry &windows) {
  windows.close("splashscreen");
  if (const auto *main = windows.find("main")) {
    gtk_widget_show(GTK_WIDGET(main->window));
    gtk_window_present(main->window);
  }
}

namespace {

// Reading runs on a worker thread so a large file never holds up window updates. What is read
// is the real path that was picked, so a link changed since cannot lead elsewhere.
void read_file_in_background(std::shared_ptr<const facilities::PickedFiles> picked,
                             std::string path, facilities::Responder reply) {
  // The worker's closure holds its own share of the picked files, so they stay alive until the
  // read is done, whatever happens to the handler. The result settles the responder once, with
  // either the text or the error.
  run_on_worker(
      nullptr,
      [picked = std::move(picked), path = std::move(path)]() -> Result<std::string> {
        auto real = picked->allowed(path);
        if (!real) {
          return Error{real.error()};
        }
        return read_file_base64(real.value());
      },
      [reply = std::move(reply)](Result<std::string> read) mutable {
        read ? reply.resolve(read.value()) : reply.reject(read.error());
      });
}

} // namespace

// The app_ready handler keeps a reference to `windows`, so the registry must outlive the router's
// use of it.
void register_desktop_commands(bridge::CommandRouter &router, facilities::WindowRegistry &windows,
                               std::shared_ptr<const facilities::PickedFiles> picked) {
  using facilities::ArgType;
  using facilities::Presence;
  router.add("app_ready", {},
             [&windows](const facilities::Invocation & /*call*/, facilities::Responder reply) {
               hand_over_from_splash(windows);
               reply.resolve(nullptr);
             });
  router.add("read_file_base64", {{"path", ArgType::String, Presence::Required}},
             [picked = std::move(picked)](const facilities::Invocation &call,
                                          facilities::Responder reply) {
               auto path = facilities::string_arg(call.args, "path");
               if (!path) {
                 reply.reject(facilities::missing_arg(call.command, "path"));
                 return;
               }
               // The handler is not mutable, so `picked` is copied here and remains for the next
               // call, while the path and the responder belong to this call and are moved.
               read_file_in_background(picked, std::move(*path), std::move(reply));
             });
  // Whatever is passed is ignored.
  router.add("haptic_feedback", {},
             [](const facilities::Invocation & /*call*/, facilities::Responder reply) {
               reply.resolve(nullptr); // this platform has no tactile feedback
             });
  router.add("greet", {{"name", ArgType::String, Presence::Required}},
             [](const facilities::Invocation &call, facilities::Responder reply) {
               auto name = facilities::string_arg(call.args, "name");
               if (!name) {
                 reply.reject(facilities::missing_arg(call.command, "name"));
                 return;
               }
               reply.resolve(greeting(*name));
             });
}

} // namespace orlune::app
