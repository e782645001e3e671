// Permissions as written: the permission sets each facility offers and the one capability
// granted to the shell's own windows. Resolved into a lookup table by acl.h.
#pragma once

#include <string_view>
#include <vector>

namespace orlune::config {

struct PermissionSet {
  std::string_view id;
  // Commands this permission allows, and other permission ids it includes.
  std::vector<std::string_view> commands;
  std::vector<std::string_view> includes;
  // URL patterns the facility checks arguments against; empty means no scope.
  std::vector<std::string_view> allow_scope;
};

struct Capability {
  std::string_view identifier;
  std::vector<std::string_view> windows; // window-label patterns ("*" matches any run)
  bool local_pages_only;                 // remote pages loaded into a window get nothing
  std::vector<std::string_view> permissions;
};

const std::vector<PermissionSet> &permission_sets();
const std::vector<Capability> &capabilities();

} // namespace orlune::config
