// Where facilities send the events pages listen to. The bridge delivers them.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace orlune::facilities {

class EventSink {
public:
  EventSink() = default;
  EventSink(const EventSink &) = delete;
  EventSink &operator=(const EventSink &) = delete;
  EventSink(EventSink &&) = delete;
  EventSink &operator=(EventSink &&) = delete;
  virtual ~EventSink() = default;

  // Main thread only. To the pages of every window, or only of `target_label`'s.
  virtual void emit(const std::string &event, const nlohmann::json &payload,
                    const std::optional<std::string> &target_label) = 0;

  // Any thread: the emission is posted to the main loop.
  virtual void emit_from_any_thread(std::string event, nlohmann::json payload) = 0;
};

} // namespace orlune::facilities
