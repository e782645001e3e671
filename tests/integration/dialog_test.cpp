// Dialogs opened by a page: modal to its window, answered by what the user chose.
#include "app/generated_context.h"
#include "app/setup_step.h"
#include "app/shell_core.h"
#include "shell_harness.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace orlune::assets {
// Drives the dialog commands from a loaded page and answers the GTK dialogs from the test side.
// For a dialog, a test first starts the call in the page, then spins the main loop until a
// matching window is visible, sends it a response, and only then awaits the page's answer.
// Awaiting earlier would time out, since the response comes from the same thread that does the
// waiting. A single page global holds the pending call, so one call must be finished before the
// next is started.
const AssetTable &fixture_asset_table();
}

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto context = orlune::app::build_context(orlune::assets::fixture_asset_table());
    ASSERT_TRUE(context);
    core_ = std::make_unique<orlune::app::ShellCore>(std::move(context).value(),
                                                     orlune::app::ShellOptions{});
    ASSERT_TRUE(core_->create_windows());
    ASSERT_TRUE(orlune::testing::wait_for_load(view()));
  }
  // Windows are closed while the core still exists, and the loop then runs for 50 ms so that
  // events queued by the closing are handled before the core goes away.
  void TearDown() override {
    for (const auto &label : core_->windows().labels()) {
      core_->windows().close(label);
    }
    orlune::testing::spin_for(50ms);
    core_.reset();
  }

  WebKitWebView *view() { return core_->windows().find("main")->view; }
  GtkWindow *main_window() { return core_->windows().find("main")->window; }

  // Starts the call in the page without waiting for it.
  void start(const std::string &command, const json &args) {
    // Both outcomes become a fulfilled {ok, v} object, so a refused call can be compared like an
    // answered one and does not end as an unhandled rejection.
    auto result = orlune::testing::run_async_script(
        view(), "window.__pending = window.__ORLUNE__.invoke(" + json(command).dump() + ", " +
                    args.dump() +
                    ").then((v) => ({ok: true, v}), (e) => ({ok: false, v: e.message}));");
    ASSERT_TRUE(result.ok) << result.value;
  }
  json finish() {
    auto result = orlune::testing::run_async_script(view(), "return await window.__pending;");
    EXPECT_TRUE(result.ok) << result.value;
    return json::parse(result.value)["value"];
  }

  // Gives a borrowed pointer, or null after 10 seconds. If several visible toplevels match, the
  // last one listed wins; g_list_free releases the list but not the windows in it.
  template <typename Predicate> GtkWidget *wait_for_dialog(Predicate is_kind) {
    GtkWidget *found = nullptr;
    orlune::testing::spin_until(
        [&] {
          GList *toplevels = gtk_window_list_toplevels();
          for (GList *item = toplevels; item != nullptr; item = item->next) {
            auto *window = GTK_WIDGET(item->data);
            if (is_kind(window) && gtk_widget_get_visible(window) != FALSE) {
              found = window;
            }
          }
          g_list_free(toplevels);
          return found != nullptr;
        },
        10s);
    return found;
  }

  std::unique_ptr<orlune::app::ShellCore> core_;
};

TEST_F(DialogTest, QuestionsAnswerWhatTheUserChose) {
  // `expected` is the answer's `v`: a boolean for the two questions, null for a message, which
  // offers nothing to decide.
  struct Case {
    const char *command;
    gint response;
    json expected;
  } cases[] = {
      {"dialog.ask", GTK_RESPONSE_OK, true},
      {"dialog.ask", GTK_RESPONSE_CANCEL, false},
      {"dialog.confirm", GTK_RESPONSE_DELETE_EVENT, false}, // closed without a choice
      {"dialog.message", GTK_RESPONSE_OK, nullptr},
  };
  for (const auto &c : cases) {
    start(c.command, {{"message", "Delete the agent?"},
                      {"title", "Orlune"},
                      {"kind", "warning"},
                      {"okLabel", "Delete"},
                      {"cancelLabel", "Keep"}});
    GtkWidget *dialog = wait_for_dialog([](GtkWidget *w) { return GTK_IS_MESSAGE_DIALOG(w); });
    ASSERT_NE(dialog, nullptr) << c.command;
    // The live dialog is inspected before the response is sent, because the pointer must not be
    // relied on afterwards.
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), main_window());
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Orlune");
    gtk_dialog_response(GTK_DIALOG(dialog), c.response);
    EXPECT_EQ(finish(), (json{{"ok", true}, {"v", c.expected}})) << c.command;
  }
}

TEST_F(DialogTest, OpenPicksSeveralFilesOrNothing) {
  std::string dir = g_dir_make_tmp("orlune-dialog-XXXXXX", nullptr);
  std::ofstream(dir + "/a.png") << "a";
  std::ofstream(dir + "/b.txt") << "b";

  start("dialog.open", {{"multiple", true}, {"directory", false}, {"defaultPath", dir}});
  GtkWidget *chooser = wait_for_dialog([](GtkWidget *w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); });
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)), GTK_FILE_CHOOSER_ACTION_OPEN);
  // The chooser loads its folder asynchronously; select once the files are listed.
  auto *file_chooser = GTK_FILE_CHOOSER(chooser);
  auto selected = [&] {
    GSList *files = gtk_file_chooser_get_filenames(file_chooser);
    guint count = g_slist_length(files);
    g_slist_free_full(files, g_free);
    return count;
  };
  orlune::testing::spin_until(
      [&] {
        // Selecting is repeated on each pass because it reaches only the files listed so far; the
        // goal is 2, for a.png and b.txt.
        gtk_file_chooser_select_all(file_chooser);
        return selected() == 2;
      },
      10s);
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  auto picked = finish();
  ASSERT_EQ(picked["ok"], true);
  EXPECT_EQ(picked["v"].size(), 2U);

  // What was picked can be read by the page; the file beside it, never picked, cannot.
  std::ofstream(dir + "/c.txt") << "c";
  auto read = [&](const std::string &path) {
    start("read_file_base64", {{"path", path}});
    return finish();
  };
  // The file holds the single byte "b" (0x62), which is "Yg==" in Base64.
  EXPECT_EQ(read(dir + "/b.txt"), (json{{"ok", true}, {"v", "Yg=="}}));
  EXPECT_EQ(read(dir + "/c.txt"),
            (json{{"ok", false},
                  {"v", "read_file_base64 refused " + dir +
                            "/c.txt: only a file picked in a file dialog can be read"}}));

  // Cancelling gives null and not an empty list, even when several files were allowed.
  start("dialog.open", {{"multiple", true}});
  chooser = wait_for_dialog([](GtkWidget *w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); });
  ASSERT_NE(chooser, nullptr);
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(finish(), (json{{"ok", true}, {"v", nullptr}}));
  std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
