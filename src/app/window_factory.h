// Creates the configured windows, each with a web view on the shell's scheme and the bridge.
#pragma once

#include "bridge/command_router.h"
#include "bridge/event_emitter.h"
#include "config/app_config.h"
#include "facilities/window_registry.h"
#include "util/result.h"

#include <webkit2/webkit2.h>

namespace orlune::app {

struct WindowEnvironment {
  WebKitWebContext *web_context;
  const bridge::CommandRouter *router;
  bridge::EventEmitter *emitter;
  facilities::WindowRegistry *registry;
  std::string os_facts_json;
  std::vector<std::string> page_scripts; // injected after the bridge into every page
  bool developer_tools;
  bool automation; // the main view is created for WebKitWebDriver
  // Without a GPU the views draw on the CPU rather than through software GL.
  bool gpu_rendering = true;
  // A view created earlier whose web process the new view shares (one process starts, not two).
  WebKitWebView *related_view = nullptr;
};

// Creates one window as configured (hidden unless configured visible) and registers it.
Result<facilities::ShellWindow> create_window(const config::WindowConfig &window,
                                              const WindowEnvironment &environment);

// The address of a page of the shell ("splash.html" -> "orlune-app://localhost/splash.html").
std::string page_url(std::string_view page);

} // namespace orlune::app
