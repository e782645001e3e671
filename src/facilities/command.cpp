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

void CommandTable::add(const std::string &name, CommandHandler handler) {
  handlers_[name] = std::move(handler);
}

const CommandHandler *CommandTable::find(std::string_view name) const {
  auto it = handlers_.find(name);
  return it == handlers_.end() ? nullptr : &it->second;
}

} // namespace orlune::facilities
