// The assembled shell in real GTK windows with real WebKit pages, served from a fixture table.
#include "app/desktop_commands.h"
#include "app/generated_context.h"
#include "app/setup_step.h"
#include "app/shell_core.h"
#include "facilities/args.h"
#include "facilities/single_instance.h"
#include "shell_harness.h"
#include "util/gobject_ptr.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace orlune::assets {
// Declared here because SetUp needs it: the table becomes the context from which the windows load
// their pages.
const AssetTable &fixture_asset_table();
}

using namespace std::chrono_literals;
using nlohmann::json;
using orlune::testing::run_async_script;
using orlune::testing::spin_for;
using orlune::testing::spin_until;

namespace {

// Makes `path` a sparse file of `size` bytes.
int truncate_to(const std::string &path, std::uint64_t size) {
  // Opening for output creates the file or empties an old one, which truncate() needs because it
  // does not create files. Extending it afterwards writes no data, so even 104857601 bytes cost
  // almost no disk space. Returns 0 on success.
  std::ofstream(path).close();
  return truncate(path.c_str(), static_cast<off_t>(size));
}

// GoogleTest builds a new fixture object for each TEST_F, so each test starts with a fresh core, a
// hidden main window and a visible splash screen. The main page has finished loading before the
// test body runs, and page() is the usual way in from there.
class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto context = orlune::app::build_context(orlune::assets::fixture_asset_table());
    // The context has to be checked before its value is moved out below; on failure the error text
    // goes into the test log.
    ASSERT_TRUE(context) << context.error();
    core_ = std::make_unique<orlune::app::ShellCore>(std::move(context).value(),
                                                     orlune::app::ShellOptions{});
    ASSERT_TRUE(core_->create_windows());
    orlune::app::run_setup_step(core_->windows());
    // A script sent before the load ends could run in the wrong document, so no test body starts
    // until the main page is there.
    ASSERT_TRUE(orlune::testing::wait_for_load(main_view()));
  }

  void TearDown() override {
    for (const auto &label : core_->windows().labels()) {
      core_->windows().close(label);
    }
    // Lets the main loop handle what closing the windows has queued while the core still exists;
    // only then is the core destroyed.
    spin_for(50ms);
    core_.reset();
  }

  // Dereferences the lookup without a check, so it may only be called while the "main" window
  // exists.
  WebKitWebView *main_view() { return core_->windows().find("main")->view; }

  bool is_visible(const char *label) {
    const auto *window = core_->windows().find(label);
    // A closed window and a hidden one both give false. Tests that need to tell them apart also
    // look at find().
    return window != nullptr && gtk_widget_get_visible(GTK_WIDGET(window->window)) != FALSE;
  }

  // Runs `body` in the main page; the answer is {"ok": bool, "value": ...}.
  json page(const std::string &body, std::chrono::milliseconds timeout = 10s) {
    auto result = run_async_script(main_view(), body, timeout);
    // Fails the test only when no answer came back, as on a timeout. An exception thrown by the
    // script arrives as {"ok": false, "value": message} with result.ok still true, so refusals can
    // be compared like any other answer.
    EXPECT_TRUE(result.ok) << result.value;
    // The substitute has the same two keys as a real answer, so callers can index it after a
    // failure without a parse error.
    return result.ok ? json::parse(result.value) : json{{"ok", false}, {"value", result.value}};
  }

  std::unique_ptr<orlune::app::ShellCore> core_;
};

TEST_F(ShellTest, SplashHandsOverOnAppReady) {
  EXPECT_TRUE(is_visible("splashscreen"));
  EXPECT_FALSE(is_visible("main"));

  auto answer = page("return await window.__ORLUNE__.invoke('app_ready');");
  // The harness turns an undefined return value into null, so this matches a command that answers
  // with nothing.
  EXPECT_EQ(answer, (json{{"ok", true}, {"value", nullptr}}));
  // Checked without spinning the loop: the splash has to be gone by the time the reply reaches the
  // page.
  EXPECT_EQ(core_->windows().find("splashscreen"), nullptr);
  EXPECT_TRUE(is_visible("main"));

  // A later app_ready (a reload) finds no splash and is no error.
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('app_ready');")["ok"], true);
  EXPECT_TRUE(is_visible("main"));
}

TEST_F(ShellTest, FallbackShowsMainWhenThePageNeverReports) {
  EXPECT_FALSE(is_visible("main"));
  // Sends no app_ready and waits for the fallback, with five seconds to spare for a slow machine.
  // Spinning the loop is what lets the fallback run at all; a plain sleep would block it.
  EXPECT_TRUE(spin_until([&] { return core_->windows().find("splashscreen") == nullptr; },
                         std::chrono::seconds(orlune::app::kSplashFallbackSeconds + 5)));
  EXPECT_TRUE(is_visible("main"));
}

TEST_F(ShellTest, BridgeChecksPermissionsInTheRealPage) {
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('app.name');")["value"], "Orlune");
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('window.unmaximize');")["ok"], true);
  // These commands must be rejected with the exact permission message, for example "Command
  // os.hostname not allowed by ACL", which keeps a refusal distinct from an unsupported command
  // such as menu.new below.
  for (const char *refused : {"window.set_focus", "window.show", "os.hostname"}) {
    auto answer = page(std::string("return await window.__ORLUNE__.invoke('") + refused + "');");
    EXPECT_EQ(answer, (json{{"ok", false},
                            {"value", std::string("Command ") + refused + " not allowed by ACL"}}));
  }
  EXPECT_EQ(page("return window.__ORLUNE_OS__.platform;")["value"], "linux");
  // Granted but unused here: a clear refusal, never a pretend success.
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('menu.new');"),
            (json{{"ok", false}, {"value", "menu.new is not supported by this application"}}));

  // A remote page loaded into the same window gets nothing.
  webkit_web_view_load_html(main_view(), "<p>remote</p>", "http://127.0.0.1:9/");
  // Checks the address as well as the loading flag, because just after the call the view may still
  // show the old page as loaded. The HTML is supplied directly, so nothing has to listen on that
  // port.
  ASSERT_TRUE(spin_until(
      [&] {
        const char *uri = webkit_web_view_get_uri(main_view());
        return uri != nullptr && g_str_has_prefix(uri, "http://127.0.0.1") &&
               webkit_web_view_is_loading(main_view()) == FALSE;
      },
      10s));
  // The expected text is the permission check's rejection and not a script error: the same
  // app_ready that an own page may call is refused once the page's address is remote.
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('app_ready');"),
            (json{{"ok", false}, {"value", "Command app_ready not allowed by ACL"}}));
}

// Only the top frame of an own page reaches the shell. A frame inside the page, even one
// showing the shell's own pages, gets no bridge, and no page world holds the message handler.
TEST_F(ShellTest, OnlyTheTopFrameReachesTheShell) {
  // The load listener is added before the frame joins the document, so the event can't be missed.
  // The helper's && chain stops at the first missing level, and typeof then gives "undefined"
  // instead of throwing. The last entry calls the shell from the top frame, which shows that the
  // bridge works there while the frame has none.
  auto answer = page(R"(
    const frame = document.createElement('iframe');
    frame.src = '/chat.html';
    const loaded = new Promise((resolve) => frame.addEventListener('load', resolve, { once: true }));
    document.body.append(frame);
    await loaded;
    const handler = (w) => typeof (w.webkit && w.webkit.messageHandlers && w.webkit.messageHandlers.orlune);
    return {
      frameBridge: typeof frame.contentWindow.__ORLUNE__,
      frameHandler: handler(frame.contentWindow),
      pageHandler: handler(window),
      page: await window.__ORLUNE__.invoke('app.name'),
    };)");
  EXPECT_EQ(answer, (json{{"ok", true},
                          {"value",
                           {{"frameBridge", "undefined"},
                            {"frameHandler", "undefined"},
                            {"pageHandler", "undefined"},
                            {"page", "Orlune"}}}}));
}

TEST_F(ShellTest, EventsAndDeepLinksReachThePage) {
  // Each page() call runs as a separate function, so the list and the unlisten callback are kept
  // on window, where later calls can find them.
  auto subscribed = page(R"(
    window.seen = [];
    window.unlisten = await window.__ORLUNE__.listen('deep-link://new-url', (p) => window.seen.push(p));
    await window.__ORLUNE__.listen('custom', (p) => window.seen.push(p));
    return true;)");
  ASSERT_EQ(subscribed["ok"], true);
  // Before any link has arrived the current link is null, not an empty list.
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('deep_link.get_current');")["value"],
            nullptr);

  // What a second start forwards: its whole argument vector.
  core_->deep_links().handle_arguments({"/usr/bin/orlune", "https://not-ours", "orlune://x"});
  page("await window.__ORLUNE__.invoke('event.emit', {event: 'custom', payload: {a: 1}});");
  // Events reach the page asynchronously, so the length is polled. Each poll runs a script of its
  // own, which spins the loop again inside this wait.
  ASSERT_TRUE(spin_until([&] { return page("return window.seen.length;")["value"] == 2; }, 5s));
  EXPECT_EQ(page("return window.seen;")["value"], json::parse(R"([["orlune://x"], {"a": 1}])"));
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('deep_link.get_current');")["value"],
            json::array({"orlune://x"}));

  page("await window.unlisten();");
  core_->deep_links().handle_arguments({"orlune://y"});
  // That nothing arrives can't be polled for, so the loop runs for a fixed time before the count
  // is read.
  spin_for(200ms);
  EXPECT_EQ(page("return window.seen.length;")["value"], 2);
  // The newest link replaces the earlier one instead of being appended, and it is recorded even
  // though the page no longer listens for links.
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('deep_link.get_current');")["value"],
            json::array({"orlune://y"}));
}

TEST_F(ShellTest, ReadFileBase64FromThePage) {
  std::string dir = g_get_tmp_dir();
  std::string empty = dir + "/orlune-empty-file";
  std::ofstream(empty).close();
  // Dumping the path as JSON quotes and escapes it, so it can be pasted into the script as a
  // string literal whatever characters it holds.
  auto call = [&](const std::string &path) {
    return page("return await window.__ORLUNE__.invoke('read_file_base64', {path: " +
                json(path).dump() + "});");
  };
  // Only what the user picked in a file dialog can be read; anything else is refused by name.
  std::string unpicked = dir + "/orlune-not-picked";
  std::ofstream(unpicked) << "secret";
  // The file exists and is readable, so this refusal can only come from the missing pick, not from
  // the file system.
  EXPECT_EQ(call(unpicked), (json{{"ok", false},
                                  {"value", "read_file_base64 refused " + unpicked +
                                                ": only a file picked in a file dialog can be "
                                                "read"}}));
  std::string gone = dir + "/orlune-picked-then-gone";
  std::ofstream(gone).close();
  // The third file still exists when it is remembered and is deleted only afterwards. Its error
  // therefore comes from the read itself, as when a user deletes a file after picking it.
  ASSERT_TRUE(core_->picked_files().remember({empty, dir, gone}));
  g_remove(gone.c_str());
  // Zero bytes encode to an empty string, which counts as success and not as an error.
  EXPECT_EQ(call(empty), (json{{"ok", true}, {"value", ""}}));
  EXPECT_EQ(call(dir), (json{{"ok", false}, {"value", "Is a directory"}}));
  EXPECT_EQ(call(gone), (json{{"ok", false}, {"value", "No such file or directory"}}));
  g_remove(unpicked.c_str());

  // What is not a plain file is refused without reading: an endless device, a FIFO that no
  // one writes to (opening it would wait for a writer), a file past the size limit.
  std::string fifo = dir + "/orlune-fifo";
  // A FIFO left over from an interrupted run would make mkfifo fail with "File exists".
  g_remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string big = dir + "/orlune-too-big";
  // One byte past the limit: 104857600 + 1 = 104857601, the number quoted in the expected message
  // below. A change to the constant means changing that text too.
  ASSERT_EQ(truncate_to(big, orlune::app::kMaxReadFileBytes + 1), 0);
  ASSERT_TRUE(core_->picked_files().remember({"/dev/zero", fifo, big}));
  const std::pair<std::string, std::string> refused[] = {
      {"/dev/zero", "Not a regular file: a character device"},
      {fifo, "Not a regular file: a FIFO"},
      {big, "File too large: 104857601 bytes, more than the limit of 104857600 bytes"},
  };
  for (const auto &[path, message] : refused) {
    EXPECT_EQ(call(path), (json{{"ok", false}, {"value", message}})) << path;
  }
  g_remove(fifo.c_str());
  g_remove(big.c_str());
  std::string small = dir + "/orlune-small-file";
  std::ofstream(small) << "hello";
  ASSERT_TRUE(core_->picked_files().remember({small}));
  // Five bytes make one full group of three and a rest of two, hence eight characters with a
  // single "=" at the end.
  EXPECT_EQ(call(small), (json{{"ok", true}, {"value", "aGVsbG8="}}));
  // An argument the command does not know is ignored, not rejected.
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('haptic_feedback', {ignored: 1});"),
            (json{{"ok", true}, {"value", nullptr}}));
}

// A dropped file's bytes are kept by the shell, and the path it answers reads like a picked
// file's; hostile names and contents are refused by what is wrong with them.
TEST_F(ShellTest, DroppedFilesAreStoredAndReadable) {
  // Both values go through JSON quoting, so names with quotes, NUL characters or non-Latin letters
  // reach the shell unchanged.
  auto store = [&](const std::string &name, const std::string &base64) {
    return page("return await window.__ORLUNE__.invoke('store_dropped_file', {name: " +
                json(name).dump() + ", base64: " + json(base64).dump() + "});");
  };
  auto stored = store("Вставленное изображение.png", "aGVsbG8=");
  ASSERT_EQ(stored["ok"], true) << stored;
  std::string path = stored["value"];
  // rfind with position 0 tests for a prefix. The added slash matters: without it a sibling folder
  // whose name merely starts the same way would pass too.
  EXPECT_EQ(path.rfind(core_->dropped_files().folder() + "/", 0), 0U) << path;
  // The test never passes this path to picked_files().remember(), so storing the file must itself
  // be enough to make it readable.
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('read_file_base64', {path: " +
                 json(path).dump() + "});"),
            (json{{"ok", true}, {"value", "aGVsbG8="}}));
  g_remove(path.c_str());

  EXPECT_EQ(store("../../x", "aGVsbG8="),
            (json{{"ok", false},
                  {"value", "Invalid file name \"../../x\": it contains a path separator"}}));
  // The explicit length of 6 keeps the NUL and the four characters after it; built from the
  // literal alone, the string would end after "a".
  EXPECT_EQ(store(std::string("a\0.png", 6), "aGVsbG8="),
            (json{{"ok", false}, {"value", "Invalid file name: it contains a NUL character"}}));
  EXPECT_EQ(store("a.txt", "not base64!"),
            (json{{"ok", false},
                  {"value", "Invalid file contents: not standard Base64 (A-Z, a-z, 0-9, \"+\", "
                            "\"/\" and \"=\" padding, no line breaks)"}}));
  // Leaves out the contents altogether. Only the failure is checked here, not its wording.
  EXPECT_EQ(
      page("return await window.__ORLUNE__.invoke('store_dropped_file', {name: 'a.txt'});")["ok"],
      false);
}

// A value nested 100,000 deep, in any message, is refused at the door with a clear answer;
// the shell stays up, stores nothing and keeps answering. The page's own JSON.stringify may
// give up on such a value first, so the messages go to the shell as text, the way the page's
// bridge hands them over.
TEST_F(ShellTest, DeeplyNestedMessagesAreRefused) {
  const std::string refused = "malformed invocation: JSON nested deeper than 128 levels";
  // send() goes past the bridge's invoke and speaks its event format directly: "id:text" out,
  // "id:json" back. The reply listener is added before the request is dispatched, so even an
  // immediate answer is caught. Replies with another id are skipped, and for id 900123 the first
  // seven characters, "900123:", are cut off before parsing.
  const std::string helpers = R"(
    const invoke = window.__ORLUNE__.invoke;
    const deep = '['.repeat(100000) + '0' + ']'.repeat(100000);
    const send = (text) => new Promise((resolve) => {
      const id = 900000 + Math.floor(Math.random() * 99999);
      const settle = (event) => {
        if (!event.detail.startsWith(id + ':')) return;
        document.removeEventListener('orlune-bridge:reply', settle);
        resolve(JSON.parse(event.detail.slice(String(id).length + 1)));
      };
      document.addEventListener('orlune-bridge:reply', settle);
      document.dispatchEvent(new CustomEvent('orlune-bridge:request', { detail: id + ':' + text }));
    });)";
  // The deep value sits in an event payload, in a stored value, in place of the arguments and as
  // the whole message. The final store.keys call shows that the refused store.set has left the
  // store empty.
  auto answers = page(helpers + R"(
    const rid = await invoke('store.load', {path: 'deep.json'});
    return [
      await send('{"cmd":"event.emit","args":{"event":"x","payload":' + deep + '}}'),
      await send('{"cmd":"store.set","args":{"rid":' + rid + ',"key":"k","value":' + deep + '}}'),
      await send('{"cmd":"app.name","args":' + deep + '}'),
      await send(deep),
      await invoke('store.keys', {rid}),
    ];)");
  // A raw reply carries its text under "error", whereas page() reports exceptions under "value".
  // The four rejections are ordinary results of the script, which is why the outer answer is still
  // ok.
  json rejection = {{"ok", false}, {"error", refused}};
  EXPECT_EQ(
      answers,
      (json{{"ok", true}, {"value", {rejection, rejection, rejection, rejection, json::array()}}}));

  // Ordinary nesting still goes through.
  auto stored = page(helpers + R"(
    const rid = await invoke('store.load', {path: 'deep.json'});
    const value = {a: [[[{b: [1, 2, {c: null}]}]]]};
    await invoke('store.set', {rid, key: 'shallow', value});
    return await invoke('store.get', {rid, key: 'shallow'});)");
  // This value is seven levels deep, well below the limit of 128, and must come back from the same
  // store unchanged.
  EXPECT_EQ(stored["value"], json::parse(R"({"a":[[[{"b":[1,2,{"c":null}]}]]]})"));
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('app.name');")["value"], "Orlune");
}

// Store paths name files inside the app data folder; a path leading out of it is refused and
// the file it points at is neither read nor set aside.
TEST_F(ShellTest, StorePathsStayInsideTheDataFolder) {
  // Lies in the user data directory, which main() has pointed at a temporary folder, so no real
  // user file is touched.
  std::string victim = std::string(g_get_user_data_dir()) + "/victim.txt";
  std::ofstream(victim) << "not json";
  const std::string expected =
      "invalid args `path` for command `store.load`: expected a file name inside the app data "
      "folder, not ";
  // The second path begins with a harmless segment, so a check of the start alone would miss it.
  // Each reason completes the common text above, as in "not an absolute path" without a further
  // prefix.
  const std::pair<std::string, std::string> refused[] = {
      {"../victim.txt", "a path with a \"..\" segment"},
      {"sub/../../../victim.txt", "a path with a \"..\" segment"},
      {victim, "an absolute path"},
      {"", "an empty name"},
  };
  for (const auto &[path, reason] : refused) {
    EXPECT_EQ(page("return await window.__ORLUNE__.invoke('store.load', {path: " +
                   json(path).dump() + "});"),
              (json{{"ok", false}, {"value", expected + reason}}))
        << path;
  }
  EXPECT_EQ(
      page("return await window.__ORLUNE__.invoke('store.get_store', {path: '../victim.txt'});"),
      (json{{"ok", false},
            {"value", "invalid args `path` for command `store.get_store`: expected a file "
                      "name inside the app data folder, not a path with a \"..\" segment"}}));
  std::ifstream still(victim);
  // Reads the whole file back: it must still be at its old place with its old contents.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(still), {}), "not json");
  // A subfolder inside the data folder is allowed. await binds tighter than >, so it is the
  // resolved id that is compared with 0.
  EXPECT_EQ(
      page("return await window.__ORLUNE__.invoke('store.load', {path: 'sub/inside.json'}) > 0;")
          ["value"],
      true);
}

// Values that are not of `type`. Null is among them unless the argument may be null.
std::vector<json> wrong_values(const orlune::facilities::ArgRule &rule) {
  using orlune::facilities::ArgType;
  std::vector<json> values;
  switch (rule.type) {
  case ArgType::String:
    // Includes values that a lenient conversion would accept, such as a list holding one string.
    // The lists below do the same with "1" for a number and 0 or 1 for a boolean.
    values = {5, 0, true, json::array(), json::array({"main"}), json::object(), 1.5};
    break;
  case ArgType::Boolean:
    values = {"true", 0, 1, json::array(), json::object()};
    break;
  case ArgType::Number:
    values = {"abc", "1", true, json::array(), json::object()};
    break;
  case ArgType::Count:
    // Negative and fractional numbers are wrong for a count, but 0 is not listed. For a resource
    // id, in the next case, 0 is wrong as well.
    values = {-1, 1.5, "1", true, json::array(), json::object()};
    break;
  case ArgType::ResourceId:
    values = {0, -1, 1.5, "1", true, json::array(), json::object()};
    break;
  case ArgType::Object:
    values = {5, "x", true, json::array()};
    break;
  case ArgType::StringList:
    // Also covers lists whose elements are wrong, so checking only that the argument is an array
    // would not be enough.
    values = {"a", 5, json::array({1}), json::array({"a", nullptr}), json::object()};
    break;
  case ArgType::BooleanOrCount:
    values = {-1, 1.5, "true", json::array(), json::object()};
    break;
  case ArgType::HeaderPairs:
    values = {"x", json::array({json::array({"a"})}), json::array({json::array({"a", 1})}),
              json::array({json::object()}), json::object()};
    break;
  case ArgType::FileFilters:
    values = {"x", json::array({5}), json::array({{{"extensions", "png"}}}),
              json::array({{{"name", 5}, {"extensions", json::array()}}}), json::object()};
    break;
  case ArgType::WindowSize:
    // Covers a bare number, text, a pair without names, a width given as text, a missing height
    // and unknown or malformed variants of the object form.
    values = {5,
              "800x600",
              json::array({800, 600}),
              json::object(),
              {{"width", "800"}, {"height", 600}},
              {{"width", 800}},
              {{"Logical", 5}},
              {{"type", "Huge"}, {"width", 800}, {"height", 600}}};
    break;
  case ArgType::Any:
    // Nothing is of the wrong type here, so this returns before the null below could be added.
    return {};
  }
  if (rule.presence != orlune::facilities::Presence::Nullable) {
    values.emplace_back(nullptr);
  }
  return values;
}

// Every argument of every command, given a value of the wrong type, is answered with a
// rejection naming that argument, and nothing acts: both windows stay as they were.
TEST_F(ShellTest, EveryWrongArgumentTypeIsAnsweredByName) {
  json cases = json::array();
  json expected = json::array();
  const auto &router = core_->router();
  for (const auto &command : router.names()) {
    for (const auto &rule : router.find(command)->args) {
      for (const auto &value : wrong_values(rule)) {
        // Each case is a pair such as ["window.close", {"label": 5}]. The argument under test is
        // the only one sent, so the answer has to name it even when other required arguments are
        // missing. `expected` grows in step, and the two are matched by index later.
        cases.push_back({command, {{std::string(rule.name), value}}});
        expected.push_back("invalid args `" + std::string(rule.name) + "` for command `" + command +
                           "`: expected");
      }
    }
  }
  // Without a lower bound the loops below would pass without testing anything if the router listed
  // no commands or no argument rules.
  ASSERT_GT(cases.size(), 300U);
  // A snapshot of each window's visibility, GDK state flags and size. A window that has no
  // GdkWindow yet gets -1 in place of the flags.
  auto state = [&] {
    json windows = json::object();
    for (const auto &label : core_->windows().labels()) {
      auto *window = core_->windows().find(label)->window;
      GdkWindow *gdk = gtk_widget_get_window(GTK_WIDGET(window));
      int width = 0;
      int height = 0;
      gtk_window_get_size(window, &width, &height);
      windows[label] = {gtk_widget_get_visible(GTK_WIDGET(window)) != FALSE,
                        gdk != nullptr ? static_cast<int>(gdk_window_get_state(gdk)) : -1, width,
                        height};
    }
    return windows;
  };
  auto before = state();
  // No app_ready has been sent, so the splash and the main window are both still open.
  ASSERT_EQ(before.size(), 2U);

  // Runs the cases one after another in a single script, which is why it gets 60 seconds instead
  // of 10. The dumped JSON doubles as a script literal. A rejection is recorded as its message
  // string and a success as an object, so the type of an entry tells which of the two happened.
  auto answers = page("const answers = [];"
                      "for (const [command, args] of " +
                          cases.dump() +
                          ") {"
                          "  answers.push(await window.__ORLUNE__.invoke(command, args)"
                          "    .then((value) => ({ok: true, value}), (error) => error.message));"
                          "}"
                          "return answers;",
                      60s);
  ASSERT_EQ(answers["ok"], true) << answers;
  // The sizes have to agree before the loop indexes both lists.
  ASSERT_EQ(answers["value"].size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const json &answer = answers["value"][i];
    ASSERT_TRUE(answer.is_string()) << cases[i] << " answered " << answer;
    // Only the start and the ", got " part are fixed; what lies between them depends on the
    // expected type.
    EXPECT_TRUE(answer.get<std::string>().starts_with(expected[i].get<std::string>()) &&
                answer.get<std::string>().find(", got ") != std::string::npos)
        << cases[i] << " answered " << answer;
  }
  spin_for(300ms); // a window change would have been posted to the loop
  EXPECT_EQ(state(), before);

  // Arguments that are not an object, and values of the right type that make no sense.
  const std::pair<std::string, std::string> more[] = {
      {"invoke('window.close', 5)",
       "invalid args for command `window.close`: expected an object of named arguments, got a "
       "number"},
      {"invoke('app_ready', ['main'])",
       "invalid args for command `app_ready`: expected an object of named arguments, got an "
       "array"},
      {"invoke('window.close', {label: 'nobody'})", "window not found"},
      {"invoke('webview.webview_size', {label: ''})", "webview not found"},
      {"invoke('window.set_size', {value: {width: 0, height: 600}})",
       "invalid args `value` for command `window.set_size`: expected a size from 1 × 1 to 32767 × "
       "32767 logical pixels"},
      {"invoke('window.set_size', {value: {width: 1e300, height: 600}})",
       "invalid args `value` for command `window.set_size`: expected a size from 1 × 1 to 32767 × "
       "32767 logical pixels"},
      {"invoke('dialog.message', {message: 'x', kind: 'bogus'})",
       "invalid args `kind` for command `dialog.message`: expected \"info\", \"warning\" or "
       "\"error\""},
      {"invoke('greet', {})", "invalid args `name` for command `greet`: expected a string, got "
                              "nothing"},
  };
  // These calls get past the per-argument type check or fail before it. A width of 0 and one of
  // 1e300 are both numbers, but lie outside 1 to 32767 and get the same range message.
  for (const auto &[call, message] : more) {
    EXPECT_EQ(page("const invoke = window.__ORLUNE__.invoke; return await " + call + ";"),
              (json{{"ok", false}, {"value", message}}))
        << call;
  }
  // Checks again after a wait, since the calls above include attempts to close and resize a
  // window.
  spin_for(300ms);
  EXPECT_EQ(state(), before);
}

// Dropping a file on the window asks the view to navigate to it; the client must stay.
TEST_F(ShellTest, ADroppedFileDoesNotReplaceTheClient) {
  std::string file = std::string(g_get_tmp_dir()) + "/orlune-dropped.html";
  std::ofstream(file) << "<p>dropped</p>";
  orlune::GCharPtr uri(g_filename_to_uri(file.c_str(), nullptr, nullptr));
  ASSERT_TRUE(uri);
  // Copied into a string because the view owns the returned text and may replace it when it
  // navigates.
  std::string before = webkit_web_view_get_uri(main_view());

  std::vector<std::string> committed;
  // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK can cast. The
  // handler receives a raw pointer to `committed`, so it has to be disconnected while that vector
  // still exists.
  auto handler =
      g_signal_connect(main_view(), "load-changed",
                       G_CALLBACK(+[](WebKitWebView *view, WebKitLoadEvent event, gpointer seen) {
                         // Commit is the point at which a new document replaces the old one.
                         // Earlier events may also occur for a navigation that is then refused, so
                         // they are not counted.
                         if (event == WEBKIT_LOAD_COMMITTED) {
                           static_cast<std::vector<std::string> *>(seen)->emplace_back(
                               webkit_web_view_get_uri(view));
                         }
                       }),
                       &committed);
  webkit_web_view_load_uri(main_view(), uri.get());
  spin_for(2s); // a local file would have committed long before
  g_signal_handler_disconnect(main_view(), handler);
  EXPECT_EQ(committed, std::vector<std::string>{});
  EXPECT_EQ(webkit_web_view_get_uri(main_view()), before);
  EXPECT_EQ(page("return await window.__ORLUNE__.invoke('app.name');")["value"], "Orlune");
  g_remove(file.c_str());
}

// The real binary as a second start: it hands its arguments to the owner of the name and ends.
TEST(SingleInstanceProcess, SecondStartForwardsAndExitsZero) {
  std::vector<std::string> forwarded;
  std::string forwarded_cwd;
  bool called = false;
  // The test process takes the name first and so plays the running application; the binary started
  // below then finds the name in use. The callback writes to the locals above, which are declared
  // earlier and so outlive the instance.
  auto instance = orlune::facilities::SingleInstance::start(
      "com.velcor.orlune", {"test"}, [&](std::vector<std::string> argv, std::string cwd) {
        forwarded = std::move(argv);
        forwarded_cwd = std::move(cwd);
        called = true;
      });
  ASSERT_TRUE(instance);
  ASSERT_EQ(instance.value()->role(), orlune::facilities::SingleInstance::Role::Primary);

  const char *argv[] = {ORLUNE_BINARY, "orlune://x", nullptr};
  GPid pid = 0;
  // DO_NOT_REAP_CHILD leaves the exit status for the child watch below to collect. The child
  // starts in /tmp so that the forwarded working directory has a known value.
  ASSERT_TRUE(g_spawn_async("/tmp", const_cast<char **>(argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                            nullptr, nullptr, &pid, nullptr));
  int status = -1;
  bool exited = false;
  g_child_watch_add(
      pid, [](GPid, gint wait_status, gpointer data) { *static_cast<int *>(data) = wait_status; },
      &status);
  // The child's exit and the forwarded call both arrive through the main loop, in either order, so
  // the wait needs both. -1 stands for "still running".
  exited = spin_until([&] { return status != -1 && called; }, 20s);
  ASSERT_TRUE(exited);
  // True only for a normal exit with code 0; a signal or another code gives false.
  EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr));
  EXPECT_EQ(forwarded, (std::vector<std::string>{ORLUNE_BINARY, "orlune://x"}));
  EXPECT_EQ(forwarded_cwd, "/tmp");
}

TEST(StartFailure, NoSessionBusAddressExits101) {
  const char *argv[] = {ORLUNE_BINARY, nullptr};
  // Works on a copy of the environment, so the other tests keep their session bus. Each unsetenv
  // call takes over the array and returns the one to use next, hence the reassignment.
  gchar **env = g_get_environ();
  env = g_environ_unsetenv(env, "DBUS_SESSION_BUS_ADDRESS");
  // Removed as well because GDBus can otherwise find a session bus through the socket in the
  // runtime directory.
  env = g_environ_unsetenv(env, "XDG_RUNTIME_DIR");
  gchar *err = nullptr;
  gint status = 0;
  // Blocks until the child has ended and captures only its standard error.
  ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<char **>(argv), env, G_SPAWN_DEFAULT, nullptr,
                           nullptr, nullptr, &err, &status, nullptr));
  g_strfreev(env);
  EXPECT_TRUE(WIFEXITED(status));
  // The exit code means something only after a normal exit, which the line above checks.
  EXPECT_EQ(WEXITSTATUS(status), 101);
  std::string message = err != nullptr ? err : "";
  g_free(err);
  // Exactly one newline: the failure is reported as a single line.
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

} // namespace

// Sets up the process before any fixture runs: GoogleTest takes its own flags out of the
// arguments, the directories are redirected, and then GTK opens the display.
int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Every run gets its own data and cache directories.
  std::string home = g_dir_make_tmp("orlune-it-XXXXXX", nullptr);
  // Has to happen before the first lookup of these directories, because GLib remembers the result
  // for the life of the process. Spawned children inherit both variables.
  g_setenv("XDG_DATA_HOME", (home + "/data").c_str(), TRUE);
  g_setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), TRUE);
  // Needs a display and ends the process if none can be opened, so the tests can't run without
  // one.
  gtk_init(&argc, &argv);
  return RUN_ALL_TESTS();
}
