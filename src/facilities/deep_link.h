// Deep links: start arguments (and arguments forwarded by a second start) whose scheme is one
// of the configured desktop schemes become the current deep link.
#pragma once

#include "command.h"
#include "event_sink.h"

#include <string>
#include <string_view>
#include <vector>

namespace orlune::facilities {

inline constexpr std::string_view kDeepLinkEvent = "deep-link://new-url";

// The scheme of `argument` when it parses as an absolute URL, lower-cased.
std::optional<std::string> url_scheme(const std::string &argument);

class DeepLinks {
public:
  DeepLinks(std::vector<std::string> schemes, EventSink &emitter);

  // Looks at every argument (the program path included; it never parses as a deep link).
  void handle_arguments(const std::vector<std::string> &arguments);

  [[nodiscard]] const std::vector<std::string> &current() const { return current_; }

  void register_commands(CommandTable &commands);

private:
  std::vector<std::string> schemes_;
  EventSink &emitter_;
  std::vector<std::string> current_;
};

} // namespace orlune::facilities
