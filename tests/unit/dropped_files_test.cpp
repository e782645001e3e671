/*
 * Checks how files dropped on a page are stored: a name and Base64 text go in, and the path of a
 * new file or an error text comes out. The tests look at the disk as well as the result, comparing
 * contents, permissions and the number of files left. Refused input must leave nothing behind. The
 * last test sets small bounds and follows which older files are removed as new ones arrive.
 */
#include "app/dropped_files.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orlune::app::DroppedBounds;
using orlune::app::DroppedFiles;

// A file that cannot be opened reads as empty, just like a file without content.
std::string read_all(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// GLib leaves out "." and ".." and gives the names in no fixed order. A folder that does not exist
// yields an empty list, so the check that nothing was written holds whether or not the folder was
// made.
std::vector<std::string> names_in(const std::string &folder) {
  std::vector<std::string> names;
  if (GDir *dir = g_dir_open(folder.c_str(), 0, nullptr)) {
    while (const char *name = g_dir_read_name(dir)) {
      names.emplace_back(name);
    }
    g_dir_close(dir);
  }
  return names;
}

// Removes the folder with everything in it. Each test declares it before its DroppedFiles, so it
// is destroyed after it.
class TempDir {
public:
  TempDir() : path_(g_dir_make_tmp("orlune-dropped-XXXXXX", nullptr)) {}
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  [[nodiscard]] const std::string &path() const { return path_; }

private:
  std::string path_;
};

} // namespace

TEST(DroppedFiles, StoresTheBytesOwnerOnlyUnderAFreshNameWithTheExtension) {
  TempDir dir;
  // This subfolder does not exist yet; storing the first file has to create it.
  DroppedFiles dropped(dir.path() + "/dropped-files");
  auto stored = dropped.store("Снимок экрана.PNG", "aGVsbG8=");
  ASSERT_TRUE(stored) << stored.error();
  const std::string &path = stored.value();
  EXPECT_EQ(path.rfind(dir.path() + "/dropped-files/", 0), 0U) << path;
  EXPECT_TRUE(path.ends_with(".PNG")) << path;
  EXPECT_EQ(path.find("Снимок"), std::string::npos) << "the page's name is not the file's";
  EXPECT_EQ(read_all(path), "hello");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // st_mode also holds the file type, so the mask keeps only the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600U);
  ASSERT_EQ(stat(dropped.folder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U);

  // The same name twice is two files; an empty file is a file; a name without a plain
  // extension gets none.
  auto again = dropped.store("Снимок экрана.PNG", "aGVsbG8=");
  ASSERT_TRUE(again);
  EXPECT_NE(again.value(), path);
  auto empty = dropped.store("notes", "");
  ASSERT_TRUE(empty);
  EXPECT_EQ(read_all(empty.value()), "");
  // "t*t" is not a plain extension and is left off, though the file itself is stored; "eA==" is
  // the single byte "x".
  auto odd = dropped.store("report.t*t", "eA==");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd.value().find('*'), std::string::npos) << odd.value();
  EXPECT_EQ(names_in(dropped.folder()).size(), 4U);
}

TEST(DroppedFiles, RefusesHostileNamesAndContentsByWhatIsWrong) {
  TempDir dir;
  DroppedFiles dropped(dir.path() + "/dropped-files");
  // Backslashes count as separators too, even though Linux allows them in names. The NUL case
  // gives its length of 6, as the literal would otherwise end after "a". 256 letters are one more
  // than the limit of 255 bytes.
  const std::pair<std::string, std::string> refused[] = {
      {"../../x", "Invalid file name \"../../x\": it contains a path separator"},
      {"/etc/passwd", "Invalid file name \"/etc/passwd\": it contains a path separator"},
      {"..\\..\\x", "Invalid file name \"..\\..\\x\": it contains a path separator"},
      {"..", "Invalid file name \"..\": it names a folder"},
      {".", "Invalid file name \".\": it names a folder"},
      {"", "Invalid file name: it is empty"},
      {std::string("a\0.png", 6), "Invalid file name: it contains a NUL character"},
      {"a\nb.png", "Invalid file name: it contains a control character"},
      {"\xff\xfe.png", "Invalid file name: it is not valid UTF-8"},
      {std::string(256, 'a'), "Invalid file name: it is longer than 255 bytes"},
  };
  for (const auto &[name, message] : refused) {
    auto stored = dropped.store(name, "aGVsbG8=");
    ASSERT_FALSE(stored) << name;
    EXPECT_EQ(stored.error(), message);
  }
  const std::string not_base64 = "Invalid file contents: not standard Base64 (A-Z, a-z, 0-9, "
                                 "\"+\", \"/\" and \"=\" padding, no line breaks)";
  // In turn: padding missing, a space, a line break, "=" in the middle, and a character outside
  // the alphabet.
  for (const std::string text : {"aGVsbG8", "aGVs bG8=", "aGVs\nbG8=", "aG=sbG8=", "aGVsbG8*"}) {
    auto stored = dropped.store("a.txt", text);
    ASSERT_FALSE(stored) << text;
    EXPECT_EQ(stored.error(), not_base64) << text;
  }
  // One byte past the limit, without the text being read through.
  auto too_large =
      dropped.store("big.bin", std::string((orlune::app::kMaxDroppedFileBytes + 3) / 3 * 4, 'A'));
  // The size in the message follows from the length of the text: (104857600 + 3) / 3 is 34952534
  // groups of four characters, and each decodes to 3 bytes, giving 104857602.
  ASSERT_FALSE(too_large);
  EXPECT_EQ(too_large.error(), "File too large: 104857602 bytes, more than the limit of "
                               "104857600 bytes");
  EXPECT_EQ(names_in(dropped.folder()), std::vector<std::string>{}) << "nothing was written";
}

TEST(DroppedFiles, TheOldestGoFirstPastTheBounds) {
  TempDir dir;
  DroppedFiles dropped(dir.path() + "/dropped-files", DroppedBounds{.files = 3, .bytes = 12});
  std::vector<std::string> paths;
  auto store = [&](const char *base64) {
    auto stored = dropped.store("a.txt", base64);
    EXPECT_TRUE(stored);
    // A failed store still adds an entry, so that the indexes used by present() stay in step with
    // the calls.
    paths.push_back(stored ? stored.value() : "");
    // Each file visibly older than the next, whatever the clock's grain.
    struct timespec times[2] = {{.tv_sec = static_cast<time_t>(1000 + paths.size()), .tv_nsec = 0},
                                {.tv_sec = static_cast<time_t>(1000 + paths.size()), .tv_nsec = 0}};
    // The stamp is set after the file is stored: 1001 seconds for the first, 1002 for the second.
    // While a new file is being stored it still has the current time, which makes it newer than
    // all the earlier ones.
    utimensat(AT_FDCWD, paths.back().c_str(), times, 0);
  };
  auto present = [&](size_t index) {
    return g_file_test(paths[index].c_str(), G_FILE_TEST_EXISTS);
  };
  store("YWFh"); // 3 bytes each
  store("YmJi");
  store("Y2Nj");
  EXPECT_TRUE(present(0) && present(1) && present(2));
  // Four files of 3 bytes come to exactly 12, which the byte bound allows, so it is the bound of 3
  // files alone that removes the first.
  store("ZGRk"); // a fourth file: the first goes
  EXPECT_FALSE(present(0));
  EXPECT_TRUE(present(1) && present(2) && present(3));
  // The three files left hold 9 bytes and the new one adds 9, making 18. Removing the oldest
  // leaves 15, still over 12; removing the next leaves 12, which is allowed, so the file at index
  // 3 stays.
  store("ZWVlZWVlZWVl"); // 9 bytes: only the newest of the others still fits beside it
  EXPECT_FALSE(present(1));
  EXPECT_FALSE(present(2));
  EXPECT_TRUE(present(3) && present(4));
}
