// Parsing JSON that comes from outside the shell with a bound on its nesting. nlohmann's parser
// itself is iterative, but copying, comparing, dumping and destroying a value recurse once per
// level, so a deep enough value would overflow the stack wherever it goes next.
#pragma once

#include "util/result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace orlune {

// Deepest nesting of arrays and objects accepted from outside; the shell's own messages and
// files need a handful of levels.
inline constexpr int kMaxJsonDepth = 128;

// The message of a value nested deeper than kMaxJsonDepth.
inline std::string json_too_deep_message() {
  return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

// Parses `text` as one JSON value (of nlohmann's json or ordered_json). Fails with
// json_too_deep_message() when arrays and objects nest deeper than kMaxJsonDepth, and with
// "not valid JSON" when the text is not JSON.
template <typename JsonType> Result<JsonType> parse_bounded_json(std::string_view text) {
  bool too_deep = false;
  // The callback sees how many arrays and objects enclose each event; a new one at the limit
  // would be one too many. Dropping it keeps the value small while the parser (which keeps its
  // own stack on the heap) walks on to the end.
  using Event = typename JsonType::parse_event_t;
  auto limit = [&too_deep](int depth, Event event, JsonType & /*parsed*/) {
    bool opens = event == Event::object_start || event == Event::array_start;
    if (opens && depth >= kMaxJsonDepth) {
      too_deep = true;
      return false;
    }
    return true;
  };
  JsonType value = JsonType::parse(text.begin(), text.end(), limit, false);
  if (too_deep) {
    return Error{json_too_deep_message()};
  }
  if (value.is_discarded()) {
    return Error{"not valid JSON"};
  }
  return value;
}

} // namespace orlune
