#pragma once

#include <filesystem>

namespace orlune::app {

// Whether this machine has a GPU the web views can draw through: a DRM render node
// ("renderD…") in `dri_folder`. Without one (a virtual machine, a remote or virtual display),
// WebKit's accelerated compositing runs on software GL: the first screen with layers waits
// seconds for it, and the web process carries its buffers.
bool gpu_render_node_present(const std::filesystem::path &dri_folder = "/dev/dri");

} // namespace orlune::app
