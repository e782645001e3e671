#include "command_router.h"

namespace orlune::bridge {

void CommandRouter::dispatch(const std::string &command, Json args, const std::string &label,
                             bool own_page, facilities::Responder responder) const {
  auto scope = acl_.check(command, label, own_page);
  if (!scope) {
    responder.reject(acl_rejection(command));
    return;
  }
  const facilities::CommandHandler *handler = find(command);
  if (handler == nullptr) {
    responder.reject(command + " is not supported by this desktop shell");
    return;
  }
  if (!args.is_object()) {
    args = Json::object();
  }
  facilities::Invocation invocation{command, std::move(args), label, std::move(*scope)};
  try {
    (*handler)(invocation, std::move(responder));
  } catch (const std::exception &error) {
    // Argument type errors from the JSON reader end up here; the responder was moved in,
    // so the handler's own drop already answered if it had not.
    (void)error;
  }
}

} // namespace orlune::bridge
