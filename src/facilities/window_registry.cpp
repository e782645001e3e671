/*
 * Keeps the list of open windows and the pending one-shot timers. A window leaves the list through
 * GTK's destroy signal, whoever destroyed it, so close() only destroys and never edits the list.
 * Timers and signal handlers hold raw pointers back to the registry, which the destructor
 * therefore cuts.
 */
#include "window_registry.h"

#include <algorithm>

namespace orlune::facilities {

WindowRegistry::~WindowRegistry() {
  for (const auto &timer : timers_) {
    g_source_remove(timer->source);
  }
  for (const auto &window : windows_) {
    g_signal_handlers_disconnect_by_data(window.window, this);
  }
}

void WindowRegistry::run_later(std::chrono::milliseconds delay,
                               std::function<void(WindowRegistry &)> task) {
  auto timer = std::make_unique<Timer>(Timer{this, 0, std::move(task)});
  timer->source = g_timeout_add(static_cast<guint>(delay.count()), on_timer, timer.get());
  timers_.push_back(std::move(timer));
}

gboolean WindowRegistry::on_timer(gpointer data) {
  auto *timer = static_cast<Timer *>(data);
  WindowRegistry *self = timer->registry;
  // Moved out first, because dropping the timer frees it. It is dropped before the task runs, so a
  // task that destroys the registry does not remove this source a second time.
  auto task = std::move(timer->task);
  self->timers_.remove_if([timer](const std::unique_ptr<Timer> &t) { return t.get() == timer; });
  task(*self);
  return G_SOURCE_REMOVE;
}

void WindowRegistry::add(ShellWindow window) {
  g_signal_connect(window.window, "destroy", G_CALLBACK(on_destroy), this);
  windows_.push_back(std::move(window));
}

void WindowRegistry::on_destroy(GtkWidget *widget, gpointer data) {
  auto *self = static_cast<WindowRegistry *>(data);
  // Erased before the callback, which thus already sees an empty registry.
  std::erase_if(self->windows_,
                [&](const ShellWindow &w) { return GTK_WIDGET(w.window) == widget; });
  if (self->windows_.empty() && self->on_last_closed_) {
    self->on_last_closed_();
  }
}

const ShellWindow *WindowRegistry::find(const std::string &label) const {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const ShellWindow &w) { return w.label == label; });
  return it == windows_.end() ? nullptr : &*it;
}

std::vector<std::string> WindowRegistry::labels() const {
  std::vector<std::string> labels;
  for (const auto &window : windows_) {
    labels.push_back(window.label);
  }
  return labels;
}

void WindowRegistry::close(const std::string &label) {
  if (const ShellWindow *window = find(label)) {
    // `window` dangles after this call, since on_destroy erases the entry.
    gtk_widget_destroy(GTK_WIDGET(window->window));
  }
}

} // namespace orlune::facilities
