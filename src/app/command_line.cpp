/*
 * Turns argv into a CommandLine and produces the help and version texts. Parsing and help both
 * read kOptions, so a new row is recognised and documented together, but a new OptionKind also
 * needs its case in the parser's switch.
 */
#include "command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orlune::app {

namespace {

enum class OptionKind { Help, Version, Automation };

struct Option {
  std::string_view short_name; // empty when the option has none
  std::string_view long_name;
  std::string_view description;
  OptionKind kind;
};

// One table for parsing and for the help text (and so for the manual page).
constexpr std::array kOptions{
    Option{"-h", "--help", "show this help and exit", OptionKind::Help},
    Option{"-V", "--version", "show the version and exit", OptionKind::Version},
    Option{"", "--automation",
           "let WebKitWebDriver drive the windows (honoured only\n"
           "when the driver started the program)",
           OptionKind::Automation},
};

// Matches whole arguments only, so "-hV" is unknown. The test for an empty short name keeps an
// empty argument from matching --automation, which has none.
const Option *find_option(std::string_view argument) {
  for (const auto &option : kOptions) {
    if (argument == option.long_name ||
        (!option.short_name.empty() && argument == option.short_name)) {
      return &option;
    }
  }
  return nullptr;
}

constexpr std::size_t kDescriptionColumn = 20;

// Pads after each line break, so that a second line starts in the column where the first one did.
std::string indent_continuations(std::string_view description) {
  std::string text;
  for (char c : description) {
    text += c;
    if (c == '\n') {
      text.append(kDescriptionColumn, ' ');
    }
  }
  return text;
}

// The search resumes after the inserted value, so a value that contains the slot is not expanded
// again. With "{name}" found at 7 and replaced by "orlune", it goes on from 13. The slot must not
// be empty.
void replace_all(std::string &text, std::string_view slot, std::string_view value) {
  for (auto at = text.find(slot); at != std::string::npos;
       at = text.find(slot, at + value.size())) {
    text.replace(at, slot.size(), value);
  }
}

// A lone "-" and an empty argument are not options, so the parser skips them.
bool looks_like_option(std::string_view argument) {
  return argument.size() > 1 && argument.front() == '-';
}

} // namespace

// The first deciding option ends the scan: "--help --bogus" shows the help, while "--bogus --help"
// is refused. An empty argv gives the default Start.
CommandLine parse_command_line(const std::vector<std::string> &argv) {
  CommandLine line;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    std::string_view argument = argv[i];
    // Must come before the option test, which would accept "--" as an option and have it refused
    // as unknown.
    if (argument == "--") {
      break;
    }
    if (!looks_like_option(argument)) {
      continue;
    }
    const Option *option = find_option(argument);
    if (option == nullptr) {
      line.action = CommandLineAction::Refuse;
      line.error = "unknown option '" + std::string(argument) + "'";
      return line;
    }
    switch (option->kind) {
    case OptionKind::Help:
      line.action = CommandLineAction::ShowHelp;
      return line;
    case OptionKind::Version:
      line.action = CommandLineAction::ShowVersion;
      return line;
    case OptionKind::Automation:
      line.automation = true;
      // Leaves only the switch; later arguments are still read.
      break;
    }
  }
  return line;
}

std::string help_text(const config::AppConfig &config) {
  std::string options;
  for (const auto &option : kOptions) {
    std::string names = option.short_name.empty()
                            ? "    " + std::string(option.long_name)
                            : std::string(option.short_name) + ", " + std::string(option.long_name);
    // The two leading spaces and 18 padded characters make 20, the description column. "-h,
    // --help" has 10 characters and gets 8 spaces; a name longer than 16 still keeps two.
    names.resize(std::max<std::size_t>(names.size() + 2, kDescriptionColumn - 2), ' ');
    options += "  " + names + indent_continuations(option.description) + "\n";
  }
  std::string text = R"(Usage: {name} [OPTION]... [URL]
{product}, the desktop client for Velcor's cloud platform of AI agents.

Starts {product}. When it already runs in this session, the new start hands
its arguments to the running instance and ends at once. An argument that is a
URL of the {scheme}: scheme is a deep link the application opens; other
arguments are ignored. Arguments after "--" are never taken as options.

Options:
{options}
Exit status:
  0    the application ran and was closed, or the running instance took the
       arguments
  {usage_error}    the command line asks for an option that does not exist
  101  the application could not start

Files:
  ~/.local/share/{id}/orlune.app.json
       sign-in state, preferences and local chats ($XDG_DATA_HOME when set)
  ~/.cache/{id}/.cookies
       cookies of the platform's services ($XDG_CACHE_HOME when set)
)";
  // Goes first, so that slots written in an option's description would be filled by the calls
  // below.
  replace_all(text, "{options}", options);
  replace_all(text, "{name}", config.executable_name);
  replace_all(text, "{product}", config.product_name);
  // Needs at least one configured scheme, as front() on an empty vector is undefined.
  replace_all(text, "{scheme}", config.deep_link_schemes.front());
  replace_all(text, "{id}", config.identifier);
  replace_all(text, "{usage_error}", std::to_string(kUsageError));
  return text;
}

std::string version_text(const config::AppConfig &config) {
  return std::string(config.executable_name) + " " + std::string(config.version) + "\n";
}

} // namespace orlune::app
