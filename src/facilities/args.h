// Reading named arguments of an invocation without throwing.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace orlune::facilities {

inline std::optional<std::string> string_arg(const nlohmann::json &args, const char *name) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_string()) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

inline std::string missing_arg(const std::string &command, const char *name) {
  return "invalid args `" + std::string(name) + "` for command `" + command +
         "`: expected a string";
}

} // namespace orlune::facilities
