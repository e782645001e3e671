/*
 * Pins how paths are normalised and joined, and how extensions and base directories are found.
 */
#include "facilities/path_facility.h"

#include <gtest/gtest.h>

using namespace orlune::facilities;

TEST(PathFacility, NormalizeJoinAndExtension) {
  // At the root a surplus ".." is dropped, so /a/../../b gives /b; a relative path keeps it, so
  // ../a/../.. gives ../.. instead.
  struct Case {
    const char *in;
    const char *out;
  } cases[] = {{"", "."},
               {"/", "/"},
               {"a//b/./c/", "a/b/c"},
               {"/a/../../b", "/b"},
               {"../a/../..", "../.."},
               {"./", "."},
               {"/a/b/..", "/a"}};
  for (const auto &c : cases) {
    EXPECT_EQ(normalize_path(c.in), c.out) << c.in;
  }
  EXPECT_EQ(join_paths({"/data", "com.velcor.orlune", "orlune.app.json"}),
            "/data/com.velcor.orlune/orlune.app.json");
  // An absolute part discards what was joined before it.
  EXPECT_EQ(join_paths({"a", "/abs", "b"}), "/abs/b");
  EXPECT_EQ(extension_of("/x/archive.tar.gz"), "gz");
  EXPECT_EQ(extension_of("/x/.hidden"), "");
  EXPECT_EQ(base_directory("appData", "com.velcor.orlune").value().substr(0, 1), "/");
  EXPECT_FALSE(base_directory("nowhere", "com.velcor.orlune"));
}
