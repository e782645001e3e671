#include "app_config.h"

namespace orlune::config {

namespace {

// The native bridge talks over WebKit script messages, which need no network origin,
// so the policy names no transport sources of its own. Scripts may compile WebAssembly (the
// drawing engine) but never evaluate strings: nothing in the page needs eval or new Function,
// and a script that got in could otherwise build code from whatever it fetched.
constexpr std::string_view kPolicy =
    "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval' blob:; "
    "style-src 'self' 'unsafe-inline'; connect-src 'self' https: wss:; "
    "img-src 'self' data: blob: https:; media-src 'self' data: blob: https:; "
    "font-src 'self' data:; worker-src 'self' blob:; object-src 'none'; frame-src 'self' https:; "
    "base-uri 'self'; form-action 'self'";

AppConfig make_config() {
  return AppConfig{
      .product_name = "Orlune",
      .version = "0.1.0",
      .identifier = "com.velcor.orlune",
      .executable_name = "orlune",
      .content_security_policy = kPolicy,
      .windows =
          {
              WindowConfig{.label = "splashscreen",
                           .page = "splash.html",
                           .title = "Orlune",
                           .inner_size = {400, 400},
                           .min_size = std::nullopt,
                           .centered = true,
                           .resizable = false,
                           .decorations = false,
                           .transparent = true,
                           .always_on_top = true,
                           .skip_taskbar = true,
                           .visible = true,
                           .focused = true},
              WindowConfig{.label = "main",
                           .page = "index.html",
                           .title = "Orlune",
                           .inner_size = {1000, 640},
                           .min_size = Size{720, 540},
                           .centered = false,
                           .resizable = true,
                           .decorations = true,
                           .transparent = false,
                           .always_on_top = false,
                           .skip_taskbar = false,
                           .visible = false,
                           .focused = true},
          },
      .deep_link_schemes = {"orlune"},
#ifdef ORLUNE_RELEASE
      .developer_tools = false,
      .sandbox_state_dir = "",
#else
      .developer_tools = true,
      .sandbox_state_dir = ORLUNE_SANDBOX_STATE_DIR,
#endif
  };
}

} // namespace

const AppConfig &app_config() {
  static const AppConfig config = make_config();
  return config;
}

} // namespace orlune::config
