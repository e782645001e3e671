/*
 * Flattens permission sets and capabilities into a list of grants per command, then decides
 * whether a window and page may run a command. Includes are followed once, in resolve, so check
 * needs only a lookup and a glob match on the window label. Access is refused unless some grant
 * matches, and the scope handed back uses the same globs for URLs.
 */
#include "acl.h"

#include <algorithm>
#include <set>

namespace orlune::config {

bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative wildcard match with single-star backtracking; consecutive stars collapse.
  size_t p = 0;
  size_t t = 0;
  // `star` is the pattern position after the last '*', and `mark` is where the text after that
  // star's share begins. On a mismatch the star takes one more character: "*ab" on "aab" fails at
  // the second 'a', restarts from text position 1 and matches.
  size_t star = std::string_view::npos;
  size_t mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') {
        ++p;
      }
      star = p;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star;
      t = ++mark;
    } else {
      return false;
    }
  }
  // Stars left over match the empty string, so "main*" accepts "main".
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

// An empty allow list permits no URL.
bool Scope::allows(std::string_view url) const {
  return std::any_of(allow.begin(), allow.end(),
                     [&](const std::string &pattern) { return glob_match(pattern, url); });
}

namespace {

// The pointer refers into `sets`, which must stay unchanged while it is in use. With duplicate ids
// the first set wins.
const PermissionSet *find_set(const std::vector<PermissionSet> &sets, std::string_view id) {
  auto it = std::find_if(sets.begin(), sets.end(), [&](const auto &set) { return set.id == id; });
  return it == sets.end() ? nullptr : &*it;
}

Result<bool> expand(const std::vector<PermissionSet> &sets, std::string_view id,
                    std::set<std::string_view> &visiting, std::vector<const PermissionSet *> &out) {
  const PermissionSet *set = find_set(sets, id);
  if (set == nullptr) {
    return Error{"unknown permission " + std::string(id)};
  }
  // Ids are not removed again, so a set reached through two includes is added once.
  if (!visiting.insert(id).second) {
    return true; // already expanded (or a cycle): nothing new to add
  }
  out.push_back(set);
  for (auto include : set->includes) {
    auto expanded = expand(sets, include, visiting, out);
    if (!expanded) {
      return expanded;
    }
  }
  return true;
}

} // namespace

Result<ResolvedAcl> ResolvedAcl::resolve(const std::vector<PermissionSet> &sets,
                                         const std::vector<Capability> &capabilities) {
  ResolvedAcl acl;
  for (const auto &capability : capabilities) {
    // Fresh for each capability, so a set named by two capabilities yields grants for the windows
    // of both.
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
        Grant grant{.windows = {capability.windows.begin(), capability.windows.end()},
                    .local_pages_only = capability.local_pages_only,
                    .scope = {{set->allow_scope.begin(), set->allow_scope.end()}}};
        acl.grants_[std::string(command)].push_back(std::move(grant));
      }
    }
  }
  return acl;
}

// No value means refused; a scope with an empty allow list means the command may run but no URL is
// in scope.
std::optional<Scope> ResolvedAcl::check(std::string_view command, std::string_view label,
                                        bool own_page) const {
  auto it = grants_.find(command);
  if (it == grants_.end()) {
    return std::nullopt;
  }
  for (const auto &grant : it->second) {
    // Skips just this grant; a later one may still admit a page that is not the app's own.
    if (grant.local_pages_only && !own_page) {
      continue;
    }
    bool window_matches =
        std::any_of(grant.windows.begin(), grant.windows.end(),
                    [&](const std::string &pattern) { return glob_match(pattern, label); });
    if (window_matches) {
      // The first matching grant decides. Scopes of later grants are not merged in, so the order
      // of capabilities matters.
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

} // namespace orlune::config
