/*
 * Looks for a render node by entry name alone, without opening it; a folder that cannot be listed
 * counts as having none.
 */
#include "gpu_rendering.h"

#include <string_view>
#include <system_error>

namespace orlune::app {

bool gpu_render_node_present(const std::filesystem::path &dri_folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dri_folder, error);
  if (error) {
    return false;
  }
  for (const auto &entry : entries) {
    if (std::string_view(entry.path().filename().native()).starts_with("renderD")) {
      return true;
    }
  }
  return false;
}

} // namespace orlune::app
