#include "command_router.h"

namespace orlune::bridge {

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

void CommandRouter::add(const std::string &name, CommandHandler handler) {
  handlers_[name] = std::move(handler);
}

void CommandRouter::dispatch(const std::string &command, Json args, const std::string &label,
                             bool own_page, Responder responder) const {
  auto scope = acl_.check(command, label, own_page);
  if (!scope) {
    responder.reject(config::acl_rejection(command));
    return;
  }
  auto it = handlers_.find(command);
  if (it == handlers_.end()) {
    responder.reject(command + " is not supported by this desktop shell");
    return;
  }
  if (!args.is_object()) {
    args = Json::object();
  }
  Invocation invocation{command, std::move(args), label, std::move(*scope)};
  try {
    it->second(invocation, std::move(responder));
  } catch (const std::exception &error) {
    // Argument type errors from the JSON reader end up here; the responder was moved in,
    // so the handler's own drop already answered if it had not.
    (void)error;
  }
}

} // namespace orlune::bridge
