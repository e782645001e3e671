// Reading named arguments of an invocation without throwing, and the texts that reject one.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlune::facilities {

// "invalid args `<name>` for command `<command>`: expected <expected>".
inline std::string invalid_arg(std::string_view command, std::string_view name,
                               std::string_view expected) {
  return "invalid args `" + std::string(name) + "` for command `" + std::string(command) +
         "`: expected " + std::string(expected);
}

inline std::string missing_arg(std::string_view command, std::string_view name) {
  return invalid_arg(command, name, "a string");
}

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
