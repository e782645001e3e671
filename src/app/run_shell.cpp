/*
 * Runs the application from its arguments to its exit status. Each stage can end the process
 * early: the command line, the built-in context, the single-instance check, then GTK. Only then is
 * the core built, and the windows are created from inside the main loop. After the loop ends, the
 * startup record tells a failed start from a normal close.
 */
#include "run_shell.h"

#include "assets/asset_table.h"
#include "automation.h"
#include "command_line.h"
#include "config/app_config.h"
#include "facilities/single_instance.h"
#include "setup_step.h"
#include "shell_core.h"
#include "window_icon.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

namespace orlune::app {

namespace {

constexpr int kStartFailure = 101;

int fail(const std::string &message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return kStartFailure;
}

} // namespace

int run_shell(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);

  // Help, version and wrong options are answered here, before a second start could hand them
  // to the running instance.
  const auto command_line = parse_command_line(arguments);
  switch (command_line.action) {
  case CommandLineAction::ShowHelp:
    std::fputs(help_text(config::app_config()).c_str(), stdout);
    return 0;
  case CommandLineAction::ShowVersion:
    std::fputs(version_text(config::app_config()).c_str(), stdout);
    return 0;
  case CommandLineAction::Refuse:
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n",
                 std::string(config::app_config().executable_name).c_str(),
                 command_line.error.c_str(),
                 std::string(config::app_config().executable_name).c_str());
    return kUsageError;
  case CommandLineAction::Start:
    break;
  }

  // Built before the single-instance check, because the identifier that check needs comes from the
  // context.
  auto outcome =
      build_context_on_large_stack([] { return build_context(assets::embedded_asset_table()); });
  if (outcome.failure == ContextFailure::ThreadUnavailable) {
    return fail("unable to create thread with 8MiB stack");
  }
  if (outcome.failure == ContextFailure::BuildFailed) {
    return fail("the generated context failed during creation: " + outcome.error);
  }
  std::string identifier(outcome.context->config->identifier);

  // Single instance comes first: a second start hands over and ends before any window.
  ShellCore *core_for_forwarding = nullptr;
  auto instance = facilities::SingleInstance::start(
      identifier, arguments,
      [&core_for_forwarding](const std::vector<std::string> &argv, const std::string & /*cwd*/) {
        if (core_for_forwarding != nullptr) {
          core_for_forwarding->deep_links().handle_arguments(argv);
        }
      });
  if (!instance) {
    return fail("error while running application: " + instance.error());
  }
  // The running instance has been given the arguments, so this counts as success and needs no
  // display.
  if (instance.value()->role() == facilities::SingleInstance::Role::Secondary) {
    return 0;
  }

  if (gtk_init_check(nullptr, nullptr) == FALSE) {
    return fail("error while running application: cannot open the display");
  }
  auto icon = adopt_gobject(create_default_window_icon());
  gtk_window_set_default_icon(icon.get());

  ShellCore core(std::move(outcome.context),
                 ShellOptions{.automation = launched_by_webdriver(command_line.automation)});
  core.initialise_facilities(arguments);
  // Set after the facilities are initialised, so a forwarded start does not reach a core that is
  // only half set up.
  core_for_forwarding = &core;
  core.windows().on_last_closed([] { gtk_main_quit(); });

  // Lives on this stack frame, which stays in place while gtk_main runs the idle callback below.
  struct Startup {
    ShellCore *core;
    std::string error;
  } startup{&core, {}};
  // Queued now and run once the loop is up, because gtk_main_quit in the failure branch needs a
  // running loop to end.
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      [](gpointer data) -> gboolean {
        auto *start = static_cast<Startup *>(data);
        auto created = start->core->create_windows();
        if (!created) {
          start->error = created.error();
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        }
        run_setup_step(start->core->windows());
        return G_SOURCE_REMOVE;
      },
      &startup, nullptr);
  gtk_main();
  // core is destroyed before instance, which was declared earlier. Clearing the pointer keeps a
  // late forwarded start from reaching a destroyed core.
  core_for_forwarding = nullptr;
  if (!startup.error.empty()) {
    return fail("Failed to setup app: " + startup.error);
  }
  return 0;
}

} // namespace orlune::app
