#include "command_router.h"

namespace orlune::bridge {

void CommandRouter::dispatch(const std::string &command, Json args, const std::string &label,
                             bool own_page, facilities::Responder responder) const {
  auto scope = acl_.check(command, label, own_page);
  if (!scope) {
    responder.reject(acl_rejection(command));
    return;
  }
  const facilities::Command *found = find(command);
  if (found == nullptr) {
    responder.reject(command + " is not supported by this desktop shell");
    return;
  }
  if (args.is_null()) {
    args = Json::object();
  }
  if (!args.is_object()) {
    responder.reject("invalid args for command `" + command +
                     "`: expected an object of named arguments, got " +
                     std::string(facilities::json_kind(args)));
    return;
  }
  // Every argument the command reads has its type checked here, so a wrong one is answered
  // by name and never reaches the command.
  if (auto wrong = facilities::check_args(command, found->args, args)) {
    responder.reject(*wrong);
    return;
  }
  facilities::Invocation invocation{command, std::move(args), label, std::move(*scope)};
  try {
    found->handler(invocation, std::move(responder));
  } catch (const std::exception &error) {
    // Nothing a handler reads should throw once its arguments are checked; if something does,
    // the responder it was given has answered that the command gave no answer.
    (void)error;
  }
}

} // namespace orlune::bridge
