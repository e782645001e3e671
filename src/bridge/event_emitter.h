// Delivers events to the shell's own pages in every window (or in one window).
#pragma once

#include "facilities/event_sink.h"

#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <vector>

namespace orlune::bridge {

class EventEmitter final : public facilities::EventSink {
public:
  EventEmitter() = default;
  EventEmitter(const EventEmitter &) = delete;
  EventEmitter &operator=(const EventEmitter &) = delete;
  EventEmitter(EventEmitter &&) = delete;
  EventEmitter &operator=(EventEmitter &&) = delete;
  ~EventEmitter() override;

  // Follows the view until it is destroyed.
  void add_view(const std::string &label, WebKitWebView *view);

  void emit(const std::string &event, const nlohmann::json &payload,
            const std::optional<std::string> &target_label) override;
  void emit_from_any_thread(std::string event, nlohmann::json payload) override;

private:
  struct Target {
    std::string label;
    WebKitWebView *view; // weak: cleared by the view's finalisation
  };
  static void on_view_finalized(gpointer data, GObject *where_the_object_was);
  std::vector<Target> targets_;
};

} // namespace orlune::bridge
