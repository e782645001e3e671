// Runs a program and measures, as a person meets it, how long it takes to show its first screen
// and how much memory it then holds:
//
//   bench_first_screen <width> <height> <watch-ms> <program> [args...]
//
// prints one line "<shown-ms> <settled-ms> <pss-kb>":
//   shown-ms    from the start until a top-level window of the given size is mapped;
//   settled-ms  from the start until the window's pixels changed for the last time (the window is
//               grabbed every few milliseconds until <watch-ms> after the start; loading views and
//               spinners that pass count, a screen that still changes in the last second of the
//               watch is an error);
//   pss-kb      the proportional set size of the program's whole process tree (its helper
//               processes included) at <watch-ms> after the start, from /proc/<pid>/smaps_rollup.
// Then it ends the program's process tree. With FIRST_SCREEN_FRAMES=<folder> set, every
// changed frame is also written there as "<ms>.ppm", to see what the time was spent on.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kGrabIntervalMs = 10.0;
constexpr double kLastQuietMs = 1000.0;

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void sleep_until(double deadline_ms) {
  double left = deadline_ms - now_ms();
  if (left > 0) {
    usleep(static_cast<useconds_t>(left * 1000.0));
  }
}

// X errors (a window that went away under a grab) are noted, not fatal.
bool x_error_seen = false;
int note_x_error(Display *, XErrorEvent *) {
  x_error_seen = true;
  return 0;
}

struct DisplayCloser {
  void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A window-sized image in shared memory, grabbed with MIT-SHM so a grab costs a copy in the server.
class ShmGrab {
public:
  ShmGrab(Display *display, int width, int height) : display_(display) {
    int screen = DefaultScreen(display);
    image_ = XShmCreateImage(display, DefaultVisual(display, screen),
                             static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                             &info_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image_ == nullptr) {
      return;
    }
    bytes_ = static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(image_->height);
    info_.shmid = shmget(IPC_PRIVATE, bytes_, IPC_CREAT | 0600);
    if (info_.shmid < 0) {
      return;
    }
    void *memory = shmat(info_.shmid, nullptr, 0);
    // Marked for removal now; it goes when both sides have detached.
    shmctl(info_.shmid, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void *>(-1)) {
      return;
    }
    info_.shmaddr = image_->data = static_cast<char *>(memory);
    info_.readOnly = False;
    attached_ = XShmAttach(display, &info_) != 0;
    XSync(display, False);
  }
  ShmGrab(const ShmGrab &) = delete;
  ShmGrab &operator=(const ShmGrab &) = delete;
  ~ShmGrab() {
    if (attached_) {
      XShmDetach(display_, &info_);
      XSync(display_, False);
    }
    if (info_.shmaddr != nullptr) {
      shmdt(info_.shmaddr);
    }
    if (image_ != nullptr) {
      image_->data = nullptr;
      XDestroyImage(image_);
    }
  }

  bool ready() const { return attached_; }

  // Writes the last grabbed frame as a binary PPM (24-bit true-colour visuals only).
  void write_ppm(const std::string &path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image_->width << ' ' << image_->height << "\n255\n";
    for (int y = 0; y < image_->height; ++y) {
      for (int x = 0; x < image_->width; ++x) {
        size_t at = static_cast<size_t>(y) * static_cast<size_t>(image_->bytes_per_line) +
                    static_cast<size_t>(x) * 4;
        const char pixel[3] = {last_[at + 2], last_[at + 1], last_[at]};
        out.write(pixel, 3);
      }
    }
  }

  // Grabs the window's pixels: true when they differ from the last successful grab.
  bool changed(Window window) {
    x_error_seen = false;
    if (XShmGetImage(display_, window, image_, 0, 0, AllPlanes) == 0 || x_error_seen) {
      return false;
    }
    if (last_.size() == bytes_ && std::memcmp(last_.data(), image_->data, bytes_) == 0) {
      return false;
    }
    last_.assign(image_->data, bytes_);
    return true;
  }

private:
  Display *display_;
  XImage *image_ = nullptr;
  XShmSegmentInfo info_{};
  size_t bytes_ = 0;
  std::string last_;
  bool attached_ = false;
};

// Every process whose ancestry leads to the given one, that one included.
std::vector<pid_t> process_tree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  std::unique_ptr<DIR, int (*)(DIR *)> proc(opendir("/proc"), closedir);
  if (!proc) {
    return {root};
  }
  while (dirent *entry = readdir(proc.get())) {
    char *end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') {
      continue;
    }
    std::ifstream stat_file(std::string("/proc/") + entry->d_name + "/stat");
    std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces and parentheses; the fields after the last ')' are fixed.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) {
      continue;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    long parent = 0;
    fields >> state >> parent;
    children.emplace(static_cast<pid_t>(parent), static_cast<pid_t>(pid));
  }
  std::vector<pid_t> tree{root};
  for (size_t i = 0; i < tree.size(); ++i) {
    auto [first, last] = children.equal_range(tree[i]);
    for (auto it = first; it != last; ++it) {
      tree.push_back(it->second);
    }
  }
  return tree;
}

long pss_kb(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    if (line.rfind("Pss:", 0) == 0) {
      return std::strtol(line.c_str() + 4, nullptr, 10);
    }
  }
  return 0;
}

void end_tree(pid_t child) {
  for (pid_t pid : process_tree(child)) {
    kill(pid, SIGTERM);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: bench_first_screen <width> <height> <watch-ms> <program> [args...]\n");
    return 2;
  }
  int width = std::atoi(argv[1]);
  int height = std::atoi(argv[2]);
  double watch_ms = std::atof(argv[3]);
  if (width <= 0 || height <= 0 || watch_ms <= kLastQuietMs) {
    std::fprintf(stderr, "bench_first_screen: bad width, height or watch time\n");
    return 2;
  }
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "bench_first_screen: no display\n");
    return 2;
  }
  XSetErrorHandler(note_x_error);
  if (XShmQueryExtension(display.get()) == 0) {
    std::fprintf(stderr, "bench_first_screen: the display has no MIT-SHM\n");
    return 2;
  }
  ShmGrab grabber(display.get(), width, height);
  if (!grabber.ready()) {
    std::fprintf(stderr, "bench_first_screen: no shared-memory image\n");
    return 2;
  }
  Window root = DefaultRootWindow(display.get());
  XSelectInput(display.get(), root, SubstructureNotifyMask);
  XSync(display.get(), False);

  double start = now_ms();
  pid_t child = fork();
  if (child < 0) {
    std::perror("bench_first_screen: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[4], argv + 4);
    _exit(127);
  }

  Window window = 0;
  double shown = 0;
  int status = 0;
  while (window == 0) {
    while (XPending(display.get()) == 0) {
      if (waitpid(child, &status, WNOHANG) == child) {
        std::fprintf(stderr, "bench_first_screen: the program ended before mapping its window\n");
        return 1;
      }
      if (now_ms() - start > watch_ms) {
        std::fprintf(stderr, "bench_first_screen: no %dx%d window within %.0f ms\n", width, height,
                     watch_ms);
        end_tree(child);
        return 1;
      }
      usleep(200);
    }
    XEvent event;
    XNextEvent(display.get(), &event);
    if (event.type != MapNotify) {
      continue;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display.get(), event.xmap.window, &attributes) != 0 &&
        attributes.width == width && attributes.height == height) {
      window = event.xmap.window;
      shown = now_ms() - start;
    }
  }

  const char *frames = std::getenv("FIRST_SCREEN_FRAMES");
  double settled = shown;
  for (double tick = now_ms(); tick - start < watch_ms; tick += kGrabIntervalMs) {
    sleep_until(tick);
    double at = now_ms();
    if (grabber.changed(window)) {
      settled = at - start;
      if (frames != nullptr) {
        grabber.write_ppm(std::string(frames) + "/" + std::to_string(std::lround(settled)) +
                          ".ppm");
      }
    }
  }
  long pss = 0;
  for (pid_t pid : process_tree(child)) {
    pss += pss_kb(pid);
  }
  end_tree(child);

  if (watch_ms - settled < kLastQuietMs) {
    std::fprintf(stderr, "bench_first_screen: the window still changed at %.0f ms\n", settled);
    return 1;
  }
  std::printf("%.1f %.1f %ld\n", shown, settled, pss);
  return 0;
}
