// The files a page may read: only those the user picked, by their real path.
#include "facilities/picked_files.h"
#include "util/gobject_ptr.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

using orlune::GCharPtr;
using orlune::facilities::kPickedFilesName;
using orlune::facilities::PickedFiles;

namespace {

// End of the refusal text. The tests put the path in front of it exactly as it was asked for, not
// as it resolves.
const std::string kRefused = ": only a file picked in a file dialog can be read";

// Gives each test its own temporary folder, with data for the saved list and docs for the files to
// pick.
class PickedFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The real path of the folder, so expectations compare with what realpath gives.
    GCharPtr made(g_dir_make_tmp("orlune-picked-XXXXXX", nullptr));
    // With a null second argument realpath allocates the result with malloc, hence the copy into
    // root_ and the call to free.
    char *real = ::realpath(made.get(), nullptr);
    root_ = real;
    std::free(real);
    data_ = root_ + "/data";
    g_mkdir(data_.c_str(), 0700);
    g_mkdir((root_ + "/docs").c_str(), 0700);
  }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  std::string file(const std::string &name, const std::string &bytes = "x") const {
    std::string path = root_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string root_;
  std::string data_;
};

TEST_F(PickedFilesTest, OnlyPickedFilesAreAllowedByTheirRealPath) {
  std::string picked = file("docs/report.pdf");
  std::string other = file("docs/secret.txt");
  PickedFiles files(data_);
  // No list has been saved yet, and loading must still succeed.
  ASSERT_TRUE(files.load());
  EXPECT_EQ(files.allowed(picked).error(), "read_file_base64 refused " + picked + kRefused);
  ASSERT_TRUE(files.remember({picked}));

  auto allowed = files.allowed(picked);
  ASSERT_TRUE(allowed) << allowed.error();
  EXPECT_EQ(allowed.value(), picked);
  // Both spellings resolve to the picked file, and the answer is the real path, not the spelling
  // that was asked for.
  EXPECT_EQ(files.allowed(root_ + "/docs/./report.pdf").value(), picked);
  EXPECT_EQ(files.allowed(root_ + "/docs/../docs/report.pdf").value(), picked);

  // Another file, the folder, and ways around the list by "..", links and odd spellings.
  ASSERT_EQ(::symlink(other.c_str(), (root_ + "/docs/alias.pdf").c_str()), 0);
  ASSERT_EQ(::symlink((root_ + "/docs").c_str(), (root_ + "/link").c_str()), 0);
  // Some of these would pass a weaker check: docs/report.pdf/../secret.txt begins with the picked
  // path, and alias.pdf is a link beside the picked file that leads to secret.txt. The missing
  // file was not picked either, so it gets the refusal and not a system error.
  for (const std::string &refused :
       {other, root_ + "/docs", root_ + "/docs/report.pdf/../secret.txt", root_ + "/docs/alias.pdf",
        root_ + "/link/secret.txt", std::string("/etc/passwd"), std::string("/etc/../etc/passwd"),
        root_ + "/docs/missing.txt", std::string("docs"), std::string(""),
        std::string("rel/../../etc/passwd")}) {
    auto answer = files.allowed(refused);
    ASSERT_FALSE(answer) << refused;
    EXPECT_EQ(answer.error(), "read_file_base64 refused " + refused + kRefused) << refused;
  }
  // A link to the picked file leads to the same file, which was handed over.
  EXPECT_EQ(files.allowed(root_ + "/link/report.pdf").value(), picked);
}

TEST_F(PickedFilesTest, APickedLinkAllowsOnlyWhatItPointedToWhenPicked) {
  std::string first = file("docs/first.txt");
  std::string second = file("docs/second.txt");
  std::string link = root_ + "/docs/current.txt";
  ASSERT_EQ(::symlink(first.c_str(), link.c_str()), 0);
  PickedFiles files(data_);
  // The link is resolved at this moment, so what is remembered is first.txt and not the link's own
  // name.
  ASSERT_TRUE(files.remember({link}));
  EXPECT_EQ(files.allowed(link).value(), first);
  // Pointed elsewhere since: the other file was never handed over.
  g_remove(link.c_str());
  ASSERT_EQ(::symlink(second.c_str(), link.c_str()), 0);
  // The link now resolves to second.txt, which is not on the list, so both names for that file are
  // refused.
  EXPECT_FALSE(files.allowed(link));
  EXPECT_FALSE(files.allowed(second));
}

TEST_F(PickedFilesTest, APickedFileThatIsGoneGivesTheSystemError) {
  std::string picked = file("docs/photo.png");
  PickedFiles files(data_);
  // One path that cannot be resolved neither fails the call nor keeps the other from being
  // remembered.
  ASSERT_TRUE(files.remember({picked, root_ + "/docs/never-there.png"}));
  g_remove(picked.c_str());
  // The picked file is still on the list after its removal, so the caller learns the real cause
  // instead of getting a refusal.
  EXPECT_EQ(files.allowed(picked).error(), "No such file or directory");
  // A path that never resolved was not remembered.
  EXPECT_EQ(files.allowed(root_ + "/docs/never-there.png").error(),
            "read_file_base64 refused " + root_ + "/docs/never-there.png" + kRefused);
}

TEST_F(PickedFilesTest, TheListSurvivesARestartOwnerOnly) {
  std::string picked = file("docs/a.txt");
  std::string other = file("docs/b.txt");
  {
    // The first instance is gone at the end of this block, so the next one can know the picked
    // file only from the saved list.
    PickedFiles files(data_);
    ASSERT_TRUE(files.load());
    ASSERT_TRUE(files.remember({picked}));
  }
  std::string list = data_ + "/" + std::string(kPickedFilesName);
  struct stat info {};
  ASSERT_EQ(::stat(list.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600U);

  PickedFiles restarted(data_);
  ASSERT_TRUE(restarted.load());
  EXPECT_EQ(restarted.allowed(picked).value(), picked);
  EXPECT_FALSE(restarted.allowed(other));
  // Remembering after a load must add to the loaded entries, not replace them, and must keep the
  // file mode. The third instance below checks that both files are on the list.
  ASSERT_TRUE(restarted.remember({other}));
  ASSERT_EQ(::stat(list.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600U);
  PickedFiles again(data_);
  ASSERT_TRUE(again.load());
  EXPECT_TRUE(again.allowed(picked));
  EXPECT_TRUE(again.allowed(other));
}

TEST_F(PickedFilesTest, ACorruptListIsSetAsideAndEntriesOfTheWrongShapeAreIgnored) {
  std::string picked = file("docs/a.txt");
  std::string list = data_ + "/" + std::string(kPickedFilesName);
  // Of the four entries just the first is an absolute path in a string. The relative path, the
  // number and the null must not fail the load or cost the first entry its place.
  std::ofstream(list) << R"({"paths": [")" << picked << R"(", "relative/a.txt", 7, null]})";
  PickedFiles files(data_);
  ASSERT_TRUE(files.load());
  EXPECT_TRUE(files.allowed(picked));

  std::ofstream(list) << "not json";
  PickedFiles corrupt(data_);
  // Unreadable content does not fail the load either: the list starts empty, so the file picked
  // earlier is refused again, and nothing is left under the list's name.
  ASSERT_TRUE(corrupt.load());
  EXPECT_FALSE(corrupt.allowed(picked));
  EXPECT_FALSE(g_file_test(list.c_str(), G_FILE_TEST_EXISTS));
}

} // namespace
