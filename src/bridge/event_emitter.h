// Delivers events to the shell's own pages in every window (or in one window).
#pragma once

#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <vector>

namespace orlune::bridge {

class EventEmitter {
public:
  EventEmitter() = default;
  EventEmitter(const EventEmitter &) = delete;
  EventEmitter &operator=(const EventEmitter &) = delete;
  EventEmitter(EventEmitter &&) = delete;
  EventEmitter &operator=(EventEmitter &&) = delete;
  ~EventEmitter();

  // Follows the view until it is destroyed.
  void add_view(const std::string &label, WebKitWebView *view);

  // Main thread only.
  void emit(const std::string &event, const nlohmann::json &payload,
            const std::optional<std::string> &target_label = std::nullopt);

  // Any thread: the emission is posted to the main loop.
  void emit_from_any_thread(std::string event, nlohmann::json payload);

private:
  struct Target {
    std::string label;
    WebKitWebView *view; // weak: cleared by the view's finalisation
  };
  static void on_view_finalized(gpointer data, GObject *where_the_object_was);
  std::vector<Target> targets_;
};

} // namespace orlune::bridge
