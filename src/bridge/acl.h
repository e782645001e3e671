// The resolved permission table: which command may run from which window, with which scope.
#pragma once

#include "config/capability.h"
#include "facilities/command.h"
#include "util/result.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlune::bridge {

struct Grant {
  std::vector<std::string> windows;
  bool local_pages_only = true;
  facilities::Scope scope;
};

class ResolvedAcl {
public:
  // Expands every capability's permissions into per-command grants; fails on an unknown id.
  static Result<ResolvedAcl> resolve(const std::vector<config::PermissionSet> &sets,
                                     const std::vector<config::Capability> &capabilities);

  // The scope of the matching grant, or nothing when the command is not allowed
  // from this window and page.
  [[nodiscard]] std::optional<facilities::Scope> check(std::string_view command,
                                                       std::string_view label, bool own_page) const;

  [[nodiscard]] std::vector<std::string> commands() const;

private:
  std::map<std::string, std::vector<Grant>, std::less<>> grants_;
};

// The message a page gets for a command that no permission grants.
std::string acl_rejection(std::string_view command);

} // namespace orlune::bridge
