// Key/value files: debounced automatic saving, the file format, corrupt files.
#include "facilities/store_file.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

using orlune::facilities::resolve_store_path;
using orlune::facilities::StoreFile;
using orlune::facilities::StoreJson;
using namespace std::chrono_literals;

namespace {

// Gives each test an empty temporary folder, so the directory listings below contain nothing but
// what the test and its store put there.
class StoreFileTest : public ::testing::Test {
protected:
  void SetUp() override { dir_ = g_dir_make_tmp("orlune-store-XXXXXX", nullptr); }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string path(const std::string &name = "orlune.app.json") const { return dir_ + "/" + name; }
  static std::string read(const std::string &file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static bool exists(const std::string &file) {
    return g_file_test(file.c_str(), G_FILE_TEST_EXISTS);
  }
  // Runs the default GLib main context until done() holds or ten seconds have passed. A timeout is
  // not reported, so the expectation after the call has to catch it.
  static void spin_until(const std::function<bool()> &done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      // TRUE makes the iteration wait for an event source, so the loop sleeps between events; the
      // deadline is looked at between iterations.
      g_main_context_iteration(nullptr, TRUE);
    }
  }

  std::string dir_;
};

TEST_F(StoreFileTest, ChangesAreSavedTogetherAfterTheWait) {
  // The folders nested/dir do not exist yet, so the save has to create them.
  StoreFile store(path("nested/dir/orlune.app.json"), 100ms);
  ASSERT_TRUE(store.reload());
  store.set("a", "1");
  store.set("b", StoreJson{{"x", true}});
  EXPECT_FALSE(exists(store.path())) << "nothing is written before the wait";
  EXPECT_TRUE(store.save_pending());
  spin_until([&] { return !store.save_pending(); });
  // Both changes are in one file, indented by two spaces and without a newline at the end.
  EXPECT_EQ(read(store.path()), "{\n  \"a\": \"1\",\n  \"b\": {\n    \"x\": true\n  }\n}");
  struct stat info {};
  ASSERT_EQ(stat(store.path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);

  // Each change restarts the wait: the file shows the last state once it settles.
  store.set("a", "2");
  store.erase("b");
  spin_until([&] { return !store.save_pending(); });
  EXPECT_EQ(read(store.path()), "{\n  \"a\": \"2\"\n}");
}

TEST_F(StoreFileTest, WithoutAutomaticSavingOnlyAnExplicitSaveWrites) {
  // With nullopt for the wait, a change schedules nothing: save_pending stays false until save()
  // is called by hand.
  StoreFile store(path(), std::nullopt);
  store.set("a", "1");
  EXPECT_FALSE(store.save_pending());
  EXPECT_FALSE(exists(path()));
  ASSERT_TRUE(store.save());
  EXPECT_EQ(read(path()), "{\n  \"a\": \"1\"\n}");
}

TEST_F(StoreFileTest, PendingSaveIsWrittenWhenTheStoreCloses) {
  {
    // The wait of ten seconds cannot run out inside this block, and no main loop runs here, so the
    // file read below must have been written as the store was destroyed.
    StoreFile store(path(), 10s);
    store.set("token", "t");
  }
  EXPECT_EQ(read(path()), "{\n  \"token\": \"t\"\n}");
  StoreFile again(path(), 100ms);
  ASSERT_TRUE(again.reload());
  EXPECT_EQ(again.get("token"), StoreJson("t"));
}

TEST_F(StoreFileTest, CorruptFilesAreKeptAsideNotOverwritten) {
  // The brackets are balanced and the outer value is an object, so the nesting of 100,000 arrays
  // is what sets this text apart from one that loads.
  const std::string too_deep =
      "{\"k\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  // The text [1, 2] is valid JSON but its top level is not an object, which counts as corrupt as
  // well. In each case reload() succeeds and the store starts empty.
  for (const std::string &content : {std::string("not json"), std::string("[1, 2]"),
                                     std::string("{\"truncated\": "), too_deep}) {
    std::ofstream(path()) << content;
    StoreFile store(path(), 100ms);
    ASSERT_TRUE(store.reload()) << content.substr(0, 20);
    EXPECT_EQ(store.entries().size(), 0U);
    EXPECT_FALSE(exists(path()));
    GDir *dir = g_dir_open(dir_.c_str(), 0, nullptr);
    int kept = 0;
    while (const char *name = g_dir_read_name(dir)) {
      std::string file = dir_ + "/" + name;
      // Searching backwards from position 0 can match at the start and nowhere else, so this is a
      // test for the prefix.
      if (std::string(name).rfind("orlune.app.json.corrupt-", 0) == 0) {
        EXPECT_EQ(read(file), content);
        ++kept;
      }
      // Empties the folder for the next round; otherwise the second round would find two kept
      // files instead of one.
      g_unlink(file.c_str());
    }
    g_dir_close(dir);
    EXPECT_EQ(kept, 1) << content.substr(0, 20);
  }
}

TEST(StorePaths, NamesInsideTheDataFolderOnly) {
  const std::string data = "/home/u/.local/share/com.velcor.orlune";
  // Only a segment that is exactly ".." is special, so "...", "..x" and "x.." are ordinary names.
  // Empty and "." segments drop out: a//b/./c/ becomes a/b/c.
  const std::pair<std::string, std::string> named[] = {{"orlune.app.json", "orlune.app.json"},
                                                       {"sub/dir/x.json", "sub/dir/x.json"},
                                                       {"./x", "x"},
                                                       {"a//b/./c/", "a/b/c"},
                                                       {"...", "..."},
                                                       {"..x", "..x"},
                                                       {"x..", "x.."},
                                                       {"a/.b", "a/.b"}};
  for (const auto &[name, inside] : named) {
    auto resolved = resolve_store_path(name, data);
    ASSERT_TRUE(resolved) << name;
    EXPECT_EQ(resolved.value(), data + "/" + inside);
  }
  // Segments are judged before they are collapsed: a/.. is refused for its "..", not as an empty
  // name. Reserved names are compared after cleaning, so ./picked-files.json is caught too. The
  // explicit length 15 (6 + 1 + 8) keeps the bytes after the NUL, which a C string would cut off.
  const std::pair<std::string, std::string> refused[] = {
      {"", "an empty name"},
      {".", "an empty name"},
      {"./", "an empty name"},
      {"..", "a path with a \"..\" segment"},
      {"../victim.txt", "a path with a \"..\" segment"},
      {"a/../../../../etc/passwd", "a path with a \"..\" segment"},
      {"picked-files.json", "a file the shell keeps for itself"},
      {"./picked-files.json", "a file the shell keeps for itself"},
      {".//picked-files.json/", "a file the shell keeps for itself"},
      {"a/..", "a path with a \"..\" segment"},
      {"a//../b", "a path with a \"..\" segment"},
      {"/etc/passwd", "an absolute path"},
      {"//etc/passwd", "an absolute path"},
      {std::string("x.json\0/../../y", 15), "a name with a NUL character"},
  };
  for (const auto &[name, reason] : refused) {
    auto resolved = resolve_store_path(name, data);
    ASSERT_FALSE(resolved) << name;
    EXPECT_EQ(resolved.error(), reason) << name;
  }
}

// A save writes a temporary file and renames it; one that a killed process left behind is
// removed when the store next loads, and nothing else is.
TEST_F(StoreFileTest, LeftoverTemporariesGoAtTheNextLoad) {
  // The form that gets removed is a dot, the store's own file name, .tmp- and six letters or
  // digits.
  const std::vector<std::string> leftovers = {".orlune.app.json.tmp-AbC123",
                                              ".orlune.app.json.tmp-000000"};
  // Near misses that must stay: no suffix, another store's name, seven characters instead of six,
  // a dot among the six, and a name without the leading dot and .tmp- part.
  const std::vector<std::string> kept = {
      "orlune.app.json",        "orlune.app.json.backup",       ".orlune.app.json.tmp-",
      ".other.json.tmp-AbC123", ".orlune.app.json.tmp-AbC1234", ".orlune.app.json.tmp-Ab.123",
      "orlune.app.json.AbC123"};
  for (const auto &name : leftovers) {
    std::ofstream(path(name)) << "{\"half\": ";
  }
  for (const auto &name : kept) {
    // The store's own file needs valid content, or the load would set it aside as corrupt and
    // change the listing.
    std::ofstream(path(name)) << (name == "orlune.app.json" ? "{\"a\": 1}" : "keep");
  }
  StoreFile store(path(), std::nullopt);
  ASSERT_TRUE(store.reload());
  EXPECT_EQ(store.get("a"), StoreJson(1));
  // Sorted because a directory is read in no particular order.
  auto listing = [&] {
    std::vector<std::string> names;
    GDir *dir = g_dir_open(dir_.c_str(), 0, nullptr);
    while (const char *name = g_dir_read_name(dir)) {
      names.emplace_back(name);
    }
    g_dir_close(dir);
    std::sort(names.begin(), names.end());
    return names;
  };
  auto expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing(), expected);

  // A save leaves nothing beside the file.
  store.set("b", 2);
  ASSERT_TRUE(store.save());
  // The same names as before the save: the temporary file has taken the place of the old one.
  EXPECT_EQ(listing(), expected);
  EXPECT_EQ(read(path()), "{\n  \"a\": 1,\n  \"b\": 2\n}");
}

TEST_F(StoreFileTest, ResetReturnsToTheDefaults) {
  // The third argument holds the defaults, which are readable although there is no file to load.
  StoreFile store(path(), std::nullopt, StoreJson{{"lang", "ru"}});
  ASSERT_TRUE(store.reload());
  EXPECT_EQ(store.get("lang"), StoreJson("ru"));
  store.set("lang", "en");
  store.set("x", 1);
  store.reset();
  // Resetting restores the changed lang and also drops x, which has no default.
  EXPECT_EQ(store.entries(), (StoreJson{{"lang", "ru"}}));
  // Clearing goes further than reset() and removes the defaults from the entries as well.
  store.clear();
  EXPECT_TRUE(store.entries().empty());
}

} // namespace
