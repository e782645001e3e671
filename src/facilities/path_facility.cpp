/*
 * Gives pages the application's directories and path arithmetic. Joining and normalising work on
 * text alone, so a path need not exist and symlinks are not followed. Directory names are mapped
 * to GLib's user directories, and resolving joins such a base with the page's path. The handlers
 * check their arguments and leave the work to these functions or to GLib.
 */
#include "path_facility.h"

#include "args.h"
#include "util/gobject_ptr.h"

#include <glib.h>

#include <map>

namespace orlune::facilities {

// Splits at "/" and uses `parts` as a stack: "/a/./b/../c" pushes a and b, pops b, pushes c and
// gives "/a/c".
std::string normalize_path(const std::string &path) {
  if (path.empty()) {
    return ".";
  }
  bool absolute = path.front() == '/';
  std::vector<std::string> parts;
  size_t start = 0;
  // After a trailing slash `start` equals the size; substr then yields an empty segment, which is
  // dropped, so "a/" gives "a".
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string part =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") {
      // Only a real name can be popped. A relative path keeps the ".." it cannot fold, so
      // "a/../../b" gives "../b"; at the root it is dropped, so "/../a" gives "/a".
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    out += (i == 0 ? "" : "/") + parts[i];
  }
  // "a/.." folds to nothing and becomes ".", while "/.." still has its leading slash.
  return out.empty() ? "." : out;
}

std::string join_paths(const std::vector<std::string> &parts) {
  std::string joined;
  for (const auto &part : parts) {
    if (part.empty()) {
      continue;
    }
    // An absolute part discards everything before it: "/a", "b", "/c", "d" join to "/c/d". Empty
    // parts never add a separator, and a list with nothing else gives ".".
    if (part.front() == '/') {
      joined = part;
    } else {
      joined += (joined.empty() || joined.back() == '/' ? "" : "/") + part;
    }
  }
  return normalize_path(joined);
}

std::string extension_of(const std::string &path) {
  // Only the last segment is searched, so a dot in a folder name does not count.
  GCharPtr base(g_path_get_basename(path.c_str()));
  std::string name = base.get();
  auto dot = name.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".bashrc" gives "", "a.tar.gz" gives
  // "gz", and "a." gives "" as well.
  return dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
}

std::optional<std::string> base_directory(const std::string &name, const std::string &identifier) {
  // GLib returns null for a special directory that is not configured; the caller then sees the
  // same empty result as for an unknown name.
  auto special = [](GUserDirectory dir) -> std::optional<std::string> {
    const char *path = g_get_user_special_dir(dir);
    return path != nullptr ? std::optional<std::string>(path) : std::nullopt;
  };
  // Application directories are the user's base directory plus a folder named by the identifier.
  auto app = [&identifier](const char *base) {
    GCharPtr path(g_build_filename(base, identifier.c_str(), nullptr));
    return std::string(path.get());
  };
  if (name == "appData" || name == "appLocalData") {
    return app(g_get_user_data_dir());
  }
  if (name == "appConfig") {
    return app(g_get_user_config_dir());
  }
  if (name == "appCache") {
    return app(g_get_user_cache_dir());
  }
  if (name == "appLog") {
    // With state directory "/s" and identifier "app" this is "/s/app/logs".
    return app(g_get_user_state_dir()) + "/logs";
  }
  if (name == "home") {
    return std::string(g_get_home_dir());
  }
  if (name == "data" || name == "localData") {
    return std::string(g_get_user_data_dir());
  }
  if (name == "config") {
    return std::string(g_get_user_config_dir());
  }
  if (name == "cache") {
    return std::string(g_get_user_cache_dir());
  }
  if (name == "temp") {
    return std::string(g_get_tmp_dir());
  }
  static const std::map<std::string, GUserDirectory> kSpecial = {
      {"desktop", G_USER_DIRECTORY_DESKTOP},    {"document", G_USER_DIRECTORY_DOCUMENTS},
      {"download", G_USER_DIRECTORY_DOWNLOAD},  {"audio", G_USER_DIRECTORY_MUSIC},
      {"picture", G_USER_DIRECTORY_PICTURES},   {"video", G_USER_DIRECTORY_VIDEOS},
      {"template", G_USER_DIRECTORY_TEMPLATES}, {"public", G_USER_DIRECTORY_PUBLIC_SHARE}};
  if (auto it = kSpecial.find(name); it != kSpecial.end()) {
    return special(it->second);
  }
  return std::nullopt;
}

void register_path_facility(CommandTable &commands, const std::string &identifier) {
  commands.add("path.resolve_directory",
               {{"directory", ArgType::String, Presence::Required}, {"path", ArgType::String}},
               [identifier](const Invocation &call, Responder reply) {
                 auto name = string_arg(call.args, "directory");
                 auto base = name ? base_directory(*name, identifier) : std::nullopt;
                 if (!base) {
                   reply.reject("unknown base directory: " + name.value_or("(none)"));
                   return;
                 }
                 // A missing path counts as empty, which join_paths skips, so the reply is the
                 // base directory itself.
                 auto path = string_arg(call.args, "path").value_or("");
                 reply.resolve(join_paths({*base, path}));
               });
  // Entries that are not strings are skipped, and a value that is not an array gives an empty
  // list.
  auto strings = [](const nlohmann::json &args, const char *name) {
    std::vector<std::string> parts;
    auto it = args.find(name);
    if (it != args.end() && it->is_array()) {
      for (const auto &part : *it) {
        if (part.is_string()) {
          parts.push_back(part.get<std::string>());
        }
      }
    }
    return parts;
  };
  const ArgRules paths{{"paths", ArgType::StringList, Presence::Required}};
  commands.add("path.resolve", paths, [strings](const Invocation &call, Responder reply) {
    GCharPtr cwd(g_get_current_dir());
    auto parts = strings(call.args, "paths");
    // The working directory goes first, so it only serves relative input: in "/w", "a" resolves to
    // "/w/a", but "/b" stays "/b".
    parts.insert(parts.begin(), cwd.get());
    reply.resolve(join_paths(parts));
  });
  commands.add("path.join", paths, [strings](const Invocation &call, Responder reply) {
    reply.resolve(join_paths(strings(call.args, "paths")));
  });
  // Registers a command with one required path, so each `op` below receives a path that is
  // present. The handler owns `op`, which must outlive this function.
  auto with_path = [&commands](const std::string &name,
                               std::function<nlohmann::json(const std::string &)> op) {
    commands.add(name, {{"path", ArgType::String, Presence::Required}},
                 [op = std::move(op)](const Invocation &call, Responder reply) {
                   auto path = string_arg(call.args, "path");
                   if (!path) {
                     reply.reject(missing_arg(call.command, "path"));
                     return;
                   }
                   reply.resolve(op(*path));
                 });
  };
  // The returned string is converted to JSON by the std::function wrapper.
  with_path("path.normalize", normalize_path);
  with_path("path.dirname", [](const std::string &path) {
    GCharPtr dir(g_path_get_dirname(path.c_str()));
    return nlohmann::json(dir.get());
  });
  with_path("path.extname",
            [](const std::string &path) { return nlohmann::json(extension_of(path)); });
  with_path("path.basename", [](const std::string &path) {
    GCharPtr base(g_path_get_basename(path.c_str()));
    return nlohmann::json(base.get());
  });
  with_path("path.is_absolute", [](const std::string &path) {
    return nlohmann::json(g_path_is_absolute(path.c_str()) != FALSE);
  });
}

} // namespace orlune::facilities
