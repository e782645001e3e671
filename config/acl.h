// The resolved permission table: which command may run from which window, with which scope.
#pragma once

#include "capability.h"
#include "util/result.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlune::config {

// Allowed URL patterns of one command; `*` and `**` match any run of characters.
struct Scope {
  std::vector<std::string> allow;
  [[nodiscard]] bool empty() const { return allow.empty(); }
  [[nodiscard]] bool allows(std::string_view url) const;
};

struct Grant {
  std::vector<std::string> windows;
  bool local_pages_only = true;
  Scope scope;
};

class ResolvedAcl {
public:
  // Expands every capability's permissions into per-command grants; fails on an unknown id.
  static Result<ResolvedAcl> resolve(const std::vector<PermissionSet> &sets,
                                     const std::vector<Capability> &capabilities);

  // The scope of the matching grant, or nothing when the command is not allowed
  // from this window and page.
  [[nodiscard]] std::optional<Scope> check(std::string_view command, std::string_view label,
                                           bool own_page) const;

  [[nodiscard]] std::vector<std::string> commands() const;

private:
  std::map<std::string, std::vector<Grant>, std::less<>> grants_;
};

// The message a page gets for a command that no permission grants.
std::string acl_rejection(std::string_view command);

// Glob match where `*` (and `**`) stand for any run of characters.
bool glob_match(std::string_view pattern, std::string_view text);

} // namespace orlune::config
