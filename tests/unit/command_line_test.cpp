/*
 * Runs argument lists through the command-line parser and compares the action, the automation flag
 * and the error text it gives back. The table is the specification of how options, links and the
 * "--" separator interact. The remaining tests check the texts printed for the version and the
 * help, both made from the application's configuration. Nothing is started: parsing only returns a
 * description of what to do.
 */
#include "app/command_line.h"
#include "config/app_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orlune::app::CommandLineAction;
using orlune::app::parse_command_line;

// Every field is compared in each row, so an empty error states that none may be reported.
struct Case {
  std::vector<std::string> arguments; // after the program path
  CommandLineAction action;
  bool automation;
  std::string error;
};

// The parser takes the whole argument vector, whose first entry is the program path, and an option
// put there would not be read as one.
std::vector<std::string> with_program(const std::vector<std::string> &arguments) {
  std::vector<std::string> argv{"/usr/bin/orlune"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

} // namespace

// The first option that settles the outcome wins: "--version --help" shows the version, "--help
// --bogus" shows the help, and "--bogus --help" is refused. --automation settles nothing; it sets
// its flag wherever it stands before "--". Short options cannot be combined, and --help takes no
// value.
TEST(CommandLine, OptionsLinksAndMistakes) {
  const std::vector<Case> cases{
      {{}, CommandLineAction::Start, false, ""},
      {{"orlune://x"}, CommandLineAction::Start, false, ""},
      // Arguments that are not options are the deep links' to judge, and they ignore the rest.
      {{"https://example.com", "not a url", "-"}, CommandLineAction::Start, false, ""},
      {{"--automation", "orlune://first-start"}, CommandLineAction::Start, true, ""},
      {{"orlune://x", "--automation"}, CommandLineAction::Start, true, ""},
      {{"--help"}, CommandLineAction::ShowHelp, false, ""},
      {{"-h"}, CommandLineAction::ShowHelp, false, ""},
      {{"orlune://x", "--version"}, CommandLineAction::ShowVersion, false, ""},
      {{"-V"}, CommandLineAction::ShowVersion, false, ""},
      {{"--version", "--help"}, CommandLineAction::ShowVersion, false, ""},
      {{"--help", "--bogus"}, CommandLineAction::ShowHelp, false, ""},
      {{"--bogus", "--help"}, CommandLineAction::Refuse, false, "unknown option '--bogus'"},
      {{"-x"}, CommandLineAction::Refuse, false, "unknown option '-x'"},
      {{"-hV"}, CommandLineAction::Refuse, false, "unknown option '-hV'"},
      {{"--help=yes"}, CommandLineAction::Refuse, false, "unknown option '--help=yes'"},
      // After "--" nothing is an option, so no argument can be mistaken for one.
      {{"--", "--help", "-x", "orlune://x"}, CommandLineAction::Start, false, ""},
      {{"--", "--automation"}, CommandLineAction::Start, false, ""},
  };
  for (const auto &c : cases) {
    auto line = parse_command_line(with_program(c.arguments));
    std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.automation, c.automation) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

TEST(CommandLine, VersionLineNamesProgramAndVersion) {
  const auto &config = orlune::config::app_config();
  EXPECT_EQ(orlune::app::version_text(config),
            std::string(config.executable_name) + " " + std::string(config.version) + "\n");
}

TEST(CommandLine, HelpListsEveryOptionInTheFormTheManualPageIsMadeFrom) {
  auto help = orlune::app::help_text(orlune::config::app_config());
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(help.rfind("Usage: orlune [OPTION]... [URL]\n", 0), 0U) << help;
  // The leading newline ties each text to the start of a line, so the indentation and the columns
  // are checked along with the words.
  for (const char *line : {"\n  -h, --help        show this help and exit\n",
                           "\n  -V, --version     show the version and exit\n",
                           "\n      --automation  let WebKitWebDriver drive the windows",
                           "\nExit status:\n", "\n  2    the command line", "\nFiles:\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
  }
  for (std::size_t start = 0, end = 0; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    // The length leaves out the newline and counts bytes, so a character outside ASCII would count
    // more than once.
    EXPECT_LE(end - start, 80U) << help.substr(start, end - start);
  }
}
