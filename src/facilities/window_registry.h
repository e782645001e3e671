// The shell's windows by label. Main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace orlune::facilities {

// Set on windows kept above others; GTK 3 has no getter for it without a window manager.
inline constexpr const char *kKeepAboveKey = "orlune-keep-above";

struct ShellWindow {
  std::string label;
  GtkWindow *window;   // owned by GTK as a toplevel; removed from the registry on destroy
  WebKitWebView *view; // child of `window`
};

class WindowRegistry {
public:
  WindowRegistry() = default;
  WindowRegistry(const WindowRegistry &) = delete;
  WindowRegistry &operator=(const WindowRegistry &) = delete;
  WindowRegistry(WindowRegistry &&) = delete;
  WindowRegistry &operator=(WindowRegistry &&) = delete;
  // Stops following the windows and drops timers that have not fired.
  ~WindowRegistry();

  // Runs `task` once after `delay` on the main loop, unless the registry is gone by then.
  void run_later(std::chrono::milliseconds delay, std::function<void(WindowRegistry &)> task);

  // Follows the window until it is destroyed; `on_last_closed` runs when none is left.
  void add(ShellWindow window);
  [[nodiscard]] const ShellWindow *find(const std::string &label) const;
  [[nodiscard]] std::vector<std::string> labels() const;
  [[nodiscard]] bool empty() const { return windows_.empty(); }
  void on_last_closed(std::function<void()> callback) { on_last_closed_ = std::move(callback); }

  // Destroys the window with this label, if it exists.
  void close(const std::string &label);

private:
  static void on_destroy(GtkWidget *widget, gpointer data);
  struct Timer {
    WindowRegistry *registry;
    guint source;
    std::function<void(WindowRegistry &)> task;
  };
  static gboolean on_timer(gpointer data);

  std::vector<ShellWindow> windows_;
  std::function<void()> on_last_closed_;
  std::list<std::unique_ptr<Timer>> timers_;
};

} // namespace orlune::facilities
