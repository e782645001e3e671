// The shell's compiled-in configuration: identity, windows, content-security policy, deep links.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace orlune::config {

struct Size {
  int width;
  int height;
};

struct WindowConfig {
  std::string_view label;
  std::string_view page;
  std::string_view title;
  Size inner_size;
  std::optional<Size> min_size;
  bool centered;
  bool resizable;
  bool decorations;
  bool transparent;
  bool always_on_top;
  bool skip_taskbar;
  bool visible;
  bool focused;
};

struct AppConfig {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  std::string_view executable_name;
  // The policy applied to every HTML page before its nonces and hashes are added.
  std::string_view content_security_policy;
  std::vector<WindowConfig> windows;
  std::vector<std::string_view> deep_link_schemes;
  bool developer_tools;
  // Folder of the local sandbox platform whose CA ("ca.crt") and server certificate
  // ("server.crt") this build trusts; empty in release builds, which trust only the system.
  std::string_view sandbox_state_dir;
};

// The one configuration of this build.
const AppConfig &app_config();

// Scheme and origin on which the shell serves its own pages.
inline constexpr std::string_view kAssetScheme = "orlune-app";
inline constexpr std::string_view kAssetOrigin = "orlune-app://localhost";

// Version of the shell runtime reported to pages by the app facility.
inline constexpr std::string_view kShellVersion = "0.1.0";

} // namespace orlune::config
