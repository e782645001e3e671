// Runs a program and prints the milliseconds from its start until it maps a top-level window
// of the given size on the X display, then ends it.
//
//   bench_map_watch <width> <height> <program> [args...]
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_map_watch <width> <height> <program> [args...]\n");
    return 2;
  }
  int width = std::atoi(argv[1]);
  int height = std::atoi(argv[2]);
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  double start = now_ms();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  int status = 0;
  for (;;) {
    while (XPending(display) == 0) {
      if (waitpid(child, &status, WNOHANG) == child) {
        std::fprintf(stderr, "program ended before mapping its window\n");
        return 1;
      }
      usleep(200);
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify) {
      continue;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, event.xmap.window, &attributes) != 0 &&
        attributes.width == width && attributes.height == height) {
      break;
    }
  }
  std::printf("%.1f\n", now_ms() - start);
  std::fflush(stdout);
  kill(child, SIGTERM);
  waitpid(child, &status, 0);
  XCloseDisplay(display);
  return 0;
}
