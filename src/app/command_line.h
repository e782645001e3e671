// The process's own options. Everything that is not an option is left to the deep-link
// facility, which takes URLs of the app's scheme and ignores the rest.
#pragma once

#include "config/app_config.h"

#include <string>
#include <vector>

namespace orlune::app {

enum class CommandLineAction {
  Start,       // run the shell (or hand the arguments to the running instance)
  ShowHelp,    // print help_text() on standard output and exit with 0
  ShowVersion, // print version_text() on standard output and exit with 0
  Refuse,      // print the error and a hint on standard error and exit with kUsageError
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::Start;
  // "--automation" was given: the shell lets WebKitWebDriver attach when the driver started it.
  bool automation = false;
  // For Refuse: what was wrong, naming the argument.
  std::string error;
};

// Exit status of a command line the program does not understand.
inline constexpr int kUsageError = 2;

// Reads argv (the program path first). Options may come anywhere before "--"; after it every
// argument is left to the deep links. The first of --help and --version wins over the other.
CommandLine parse_command_line(const std::vector<std::string> &argv);

// The text of --help; the manual page is generated from it.
std::string help_text(const config::AppConfig &config);

// The text of --version: the program's name and version on the first line.
std::string version_text(const config::AppConfig &config);

} // namespace orlune::app
