/*
 * Checks the two halves of saving text to a place the user chose. SaveTargets holds remembered
 * paths and gives each up once, and write_text_file replaces a file's content or returns an error
 * text. The halves are tested apart, the second on real files in a temporary folder.
 */
#include "app/save_text_file.h"
#include "facilities/save_targets.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read_all(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TempDir {
public:
  TempDir() : path_(g_dir_make_tmp("orlune-save-XXXXXX", nullptr)) {}
  // A copy would name the same folder, and the first destructor to run would delete it for both.
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  [[nodiscard]] const std::string &path() const { return path_; }

private:
  std::string path_;
};

} // namespace

// A path can be taken after it was remembered, and taking it uses it up. A failed take of another
// path leaves it in place.
TEST(SaveTargets, EachChosenPathIsWritableOnce) {
  orlune::facilities::SaveTargets targets;
  EXPECT_FALSE(targets.take("/tmp/chat.md"));
  targets.remember("/tmp/chat.md");
  EXPECT_FALSE(targets.take("/tmp/other.md"));
  EXPECT_TRUE(targets.take("/tmp/chat.md"));
  EXPECT_FALSE(targets.take("/tmp/chat.md"));
}

TEST(WriteTextFile, ReplacesTheFileWithTheText) {
  TempDir dir;
  std::string path = dir.path() + "/chat.md";
  // Longer than the 21 bytes written next, so a write that did not truncate would leave a tail.
  std::ofstream(path) << "an older, longer text that must not survive";
  ASSERT_TRUE(orlune::app::write_text_file(path, "# Чат\n\nтекст\n"));
  EXPECT_EQ(read_all(path), "# Чат\n\nтекст\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST(WriteTextFile, RefusesWhatItCannotWriteByName) {
  TempDir dir;
  auto not_utf8 = orlune::app::write_text_file(dir.path() + "/a.md", std::string("\xff\xfe"));
  ASSERT_FALSE(not_utf8);
  EXPECT_EQ(not_utf8.error(), "Invalid text: it is not valid UTF-8");
  // One byte past the limit.
  auto too_large = orlune::app::write_text_file(
      dir.path() + "/b.md", std::string(orlune::app::kMaxSavedTextBytes + 1, 'x'));
  ASSERT_FALSE(too_large);
  EXPECT_NE(too_large.error().find("Text too large"), std::string::npos);
  // Missing parent folders are reported, not created.
  auto missing_folder = orlune::app::write_text_file(dir.path() + "/no/such/c.md", "x");
  ASSERT_FALSE(missing_folder);
  EXPECT_NE(missing_folder.error().find("No such file or directory"), std::string::npos)
      << missing_folder.error();
}
