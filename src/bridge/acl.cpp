/*
 * Flattens capabilities and named permission sets into a map from command to grants, then answers
 * lookups against that map. Resolving walks the permission ids of each capability, follows their
 * includes, and stores one grant for each command of each set it reaches. A lookup tries the
 * grants of a command in the order they were stored, and the first that fits both page and window
 * supplies the scope.
 */
#include "acl.h"

#include "util/glob_match.h"

#include <algorithm>
#include <set>

namespace orlune::bridge {

using config::Capability;
using config::PermissionSet;

namespace {

const PermissionSet *find_set(const std::vector<PermissionSet> &sets, std::string_view id) {
  auto it = std::find_if(sets.begin(), sets.end(), [&](const auto &set) { return set.id == id; });
  // Points into `sets`, so the result is good only while that vector is unchanged. Of two sets
  // with the same id the first wins.
  return it == sets.end() ? nullptr : &*it;
}

Result<void> expand(const std::vector<PermissionSet> &sets, std::string_view id,
                    std::set<std::string_view> &visiting, std::vector<const PermissionSet *> &out) {
  const PermissionSet *set = find_set(sets, id);
  if (set == nullptr) {
    return Error{"unknown permission " + std::string(id)};
  }
  // Ids are never removed from `visiting`. If a includes b and b includes a, `out` receives a,
  // then b, and the second visit to a ends here.
  if (!visiting.insert(id).second) {
    return {}; // already expanded (or a cycle): nothing new to add
  }
  out.push_back(set);
  for (auto include : set->includes) {
    auto expanded = expand(sets, include, visiting, out);
    if (!expanded) {
      return expanded;
    }
  }
  return {};
}

} // namespace

Result<ResolvedAcl> ResolvedAcl::resolve(const std::vector<PermissionSet> &sets,
                                         const std::vector<Capability> &capabilities) {
  ResolvedAcl acl;
  for (const auto &capability : capabilities) {
    // Starts empty for each capability: two capabilities may grant the same set to different
    // windows, and a shared record would drop the second grant.
    std::set<std::string_view> visiting;
    std::vector<const PermissionSet *> expanded;
    for (auto id : capability.permissions) {
      auto result = expand(sets, id, visiting, expanded);
      if (!result) {
        return Error{result.error()};
      }
    }
    for (const PermissionSet *set : expanded) {
      for (auto command : set->commands) {
        // The scope comes from this set alone; scopes of sets it includes go into their own
        // grants.
        Grant grant{.windows = {capability.windows.begin(), capability.windows.end()},
                    .local_pages_only = capability.local_pages_only,
                    .scope = {{set->allow_scope.begin(), set->allow_scope.end()}}};
        acl.grants_[std::string(command)].push_back(std::move(grant));
      }
    }
  }
  return acl;
}

std::optional<facilities::Scope> ResolvedAcl::check(std::string_view command,
                                                    std::string_view label, bool own_page) const {
  auto it = grants_.find(command);
  if (it == grants_.end()) {
    return std::nullopt;
  }
  for (const auto &grant : it->second) {
    if (grant.local_pages_only && !own_page) {
      continue;
    }
    // A grant with an empty window list matches no window.
    bool window_matches =
        std::any_of(grant.windows.begin(), grant.windows.end(),
                    [&](const std::string &pattern) { return glob_match(pattern, label); });
    if (window_matches) {
      // Scopes are not merged: when two grants fit, the later one is ignored. An empty scope still
      // means allowed; only nullopt means refused.
      return grant.scope;
    }
  }
  return std::nullopt;
}

std::vector<std::string> ResolvedAcl::commands() const {
  std::vector<std::string> names;
  names.reserve(grants_.size());
  for (const auto &[name, grants] : grants_) {
    names.push_back(name);
  }
  return names;
}

std::string acl_rejection(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

} // namespace orlune::bridge
