// The named arguments of an invocation: what each command takes (checked by the router before
// the command runs), reading them, and the texts that reject one.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlune::facilities {

// What an argument must be.
enum class ArgType {
  String,
  Boolean,
  Number,         // finite
  Count,          // a whole number, 0 or more
  ResourceId,     // a whole number above 0
  Object,         // any object
  StringList,     // an array of strings
  BooleanOrCount, // a switch, or a count of milliseconds
  HeaderPairs,    // [[name, value], ...], all strings
  FileFilters,    // [{name?: string, extensions: [string, ...]}, ...]
  WindowSize,     // {width, height}, or {type: "Logical"|"Physical", width, height}, or
                  // {Logical|Physical: {width, height}}: finite numbers
  Any,            // any JSON value
};

enum class Presence {
  Required,
  Optional, // may be left out; null is a wrong type
  Nullable, // may be left out or null, which means the same
};

struct ArgRule {
  std::string_view name;
  ArgType type;
  Presence presence = Presence::Optional;
};

// The arguments a command takes. Others a page passes are ignored.
using ArgRules = std::vector<ArgRule>;

// "a string", "an array of strings", ... (with " or null" for a nullable argument).
std::string expectation(const ArgRule &rule);

// True when `value` is of `type`.
bool fits(ArgType type, const nlohmann::json &value);

// "invalid args `<name>` for command `<command>`: expected <expected>".
inline std::string invalid_arg(std::string_view command, std::string_view name,
                               std::string_view expected) {
  return "invalid args `" + std::string(name) + "` for command `" + std::string(command) +
         "`: expected " + std::string(expected);
}

inline std::string missing_arg(std::string_view command, std::string_view name) {
  return invalid_arg(command, name, "a string");
}

// Nothing when `args` (an object) fits `rules`; otherwise the rejection of the first argument
// that does not: one given with a wrong type first, then a required one left out. The text
// names the argument, the type it must have and what was given.
std::optional<std::string> check_args(std::string_view command, const ArgRules &rules,
                                      const nlohmann::json &args);

// "null", "a boolean", "a number", "a string", "an array", "an object".
std::string_view json_kind(const nlohmann::json &value);

inline std::optional<std::string> string_arg(const nlohmann::json &args, const char *name) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_string()) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

// The id of a resource a page holds (an open store, a request, a response body) from `rid`:
// a whole number above zero; nothing when absent or anything else.
inline std::optional<std::uint64_t> rid_arg(const nlohmann::json &args) {
  auto it = args.find("rid");
  if (it == args.end()) {
    return std::nullopt;
  }
  if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() > 0)) {
    auto rid = it->get<std::uint64_t>();
    return rid == 0 ? std::nullopt : std::optional(rid);
  }
  return std::nullopt;
}

} // namespace orlune::facilities
