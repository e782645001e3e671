// Routes page invocations to commands after checking them against the permission table.
#pragma once

#include "acl.h"
#include "facilities/command.h"

#include <string>

namespace orlune::bridge {

using Json = nlohmann::json;

// The shell's command table behind the permission check.
class CommandRouter : public facilities::CommandTable {
public:
  explicit CommandRouter(const ResolvedAcl &acl) : acl_(acl) {}

  // Checks the command against the permission table, then runs it.
  void dispatch(const std::string &command, Json args, const std::string &label, bool own_page,
                facilities::Responder responder) const;

private:
  const ResolvedAcl &acl_;
};

} // namespace orlune::bridge
