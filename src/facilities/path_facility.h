// "path.*": the application's directories and plain path arithmetic for pages.
#pragma once

#include "command.h"

#include <optional>
#include <string>
#include <vector>

namespace orlune::facilities {

void register_path_facility(CommandTable &commands, const std::string &identifier);

// Lexical normalisation: "." and ".." segments folded, repeated separators collapsed.
std::string normalize_path(const std::string &path);
std::string join_paths(const std::vector<std::string> &parts);
std::string extension_of(const std::string &path);

// A base directory by name ("appData", "appCache", "home", "temp", ...); nothing if unknown.
std::optional<std::string> base_directory(const std::string &name, const std::string &identifier);

} // namespace orlune::facilities
