/*
 * Registers one rejecting handler for the commands of two permission sets. The names come from the
 * configuration, so the list follows the sets without being repeated here.
 */
#include "unsupported_operations.h"

#include "config/capability.h"

namespace orlune::facilities {

void register_unsupported_operations(CommandTable &commands) {
  auto unsupported = [](const Invocation &call, Responder reply) {
    reply.reject(call.command + " is not supported by this application");
  };
  for (const auto &set : config::permission_sets()) {
    if (set.id != "core:menu:default" && set.id != "core:image:default") {
      continue;
    }
    for (auto command : set.commands) {
      commands.add(std::string(command), {}, unsupported);
    }
  }
}

} // namespace orlune::facilities
