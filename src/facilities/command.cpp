#include "command.h"

#include "util/glob_match.h"

#include <algorithm>

namespace orlune::facilities {

bool Scope::allows(std::string_view url) const {
  return std::any_of(allow.begin(), allow.end(),
                     [&](const std::string &pattern) { return glob_match(pattern, url); });
}

Responder::~Responder() {
  if (sink_) {
    (*sink_)(false, "the command gave no answer");
  }
}

void Responder::resolve(const Json &value) {
  if (auto sink = std::move(sink_)) {
    (*sink)(true, value.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

void Responder::reject(const std::string &message) {
  if (auto sink = std::move(sink_)) {
    (*sink)(false, message);
  }
}

void CommandTable::add(const std::string &name, ArgSpecs args, CommandHandler handler) {
  commands_[name] = Command{std::move(args), std::move(handler)};
}

const Command *CommandTable::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> names;
  names.reserve(commands_.size());
  for (const auto &[name, command] : commands_) {
    names.push_back(name);
  }
  return names;
}

} // namespace orlune::facilities
