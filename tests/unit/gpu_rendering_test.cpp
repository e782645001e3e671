/*
 * Checks gpu_render_node_present against temporary folders, so the result does not depend on the
 * machine's own devices. Each DriFolder writes one small file per entry when built and deletes the
 * folder when it goes out of scope; plain files are enough for the tests to tell "renderD128" from
 * "card0".
 */
#include "app/gpu_rendering.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A DRI folder holding the given entries, removed again at the end of the test.
class DriFolder {
public:
  explicit DriFolder(const std::vector<std::string> &entries)
      : path_(fs::temp_directory_path() /
              ("orlune-dri-" + std::to_string(getpid()) + "-" + std::to_string(next_id++))) {
    fs::create_directories(path_);
    for (const auto &entry : entries) {
      std::ofstream(path_ / entry).put('\n');
    }
  }
  DriFolder(const DriFolder &) = delete;
  DriFolder &operator=(const DriFolder &) = delete;
  ~DriFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which in a destructor
    // would end the program.
    fs::remove_all(path_, ignored);
  }
  [[nodiscard]] const fs::path &path() const { return path_; }

private:
  // Keeps two folders of one process apart, as `only_card` and `empty` exist together.
  static inline int next_id = 0;
  fs::path path_;
};

TEST(GpuRendering, ARenderNodeMeansAGpu) {
  const DriFolder dri({"card0", "renderD128"});
  EXPECT_TRUE(orlune::app::gpu_render_node_present(dri.path()));
}

TEST(GpuRendering, NoRenderNodeMeansNone) {
  const DriFolder only_card({"card0"});
  EXPECT_FALSE(orlune::app::gpu_render_node_present(only_card.path()));
  const DriFolder empty({});
  EXPECT_FALSE(orlune::app::gpu_render_node_present(empty.path()));
  EXPECT_FALSE(orlune::app::gpu_render_node_present(empty.path() / "missing"));
}

} // namespace
