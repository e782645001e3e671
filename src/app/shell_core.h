// The assembled shell without its process concerns: web context, command router and
// facilities, windows. The process entry adds single instance and the event loop around it.
#pragma once

#include "assets/asset_response.h"
#include "bridge/command_router.h"
#include "bridge/event_emitter.h"
#include "desktop_notifications.h"
#include "dropped_files.h"
#include "facilities/deep_link.h"
#include "facilities/http_facility.h"
#include "facilities/os_facts.h"
#include "facilities/picked_files.h"
#include "facilities/save_targets.h"
#include "facilities/store_facility.h"
#include "facilities/window_registry.h"
#include "generated_context.h"
#include "oauth_loopback/loopback_listeners.h"
#include "util/gobject_ptr.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

namespace orlune::app {

struct ShellOptions {
  bool automation = false;
};

class ShellCore {
public:
  ShellCore(std::unique_ptr<GeneratedContext> context, ShellOptions options);
  ShellCore(const ShellCore &) = delete;
  ShellCore &operator=(const ShellCore &) = delete;
  ShellCore(ShellCore &&) = delete;
  ShellCore &operator=(ShellCore &&) = delete;
  ~ShellCore();

  // Facilities that look at the process: deep links examine the start arguments.
  void initialise_facilities(const std::vector<std::string> &argv);

  // Creates the configured windows in order; then the setup step.
  Result<void> create_windows();

  facilities::WindowRegistry &windows() { return windows_; }
  facilities::DeepLinks &deep_links() { return deep_links_; }
  bridge::EventEmitter &events() { return emitter_; }
  [[nodiscard]] const bridge::CommandRouter &router() const { return router_; }
  WebKitWebContext *web_context() { return web_context_.get(); }
  facilities::PickedFiles &picked_files() { return *picked_files_; }
  [[nodiscard]] const DroppedFiles &dropped_files() const { return *dropped_files_; }

private:
  void register_commands();
  // Closes a handle a page holds (an open store); false when the id names nothing.
  bool close_resource(std::uint64_t rid);
  void enable_automation();

  std::unique_ptr<GeneratedContext> context_;
  ShellOptions options_;
  facilities::OsFacts os_facts_;
  bridge::EventEmitter emitter_;
  bridge::CommandRouter router_;
  facilities::WindowRegistry windows_;
  facilities::StoreFacility store_;
  facilities::DeepLinks deep_links_;
  facilities::HttpFacility http_;
  assets::ServingPolicy serving_;
  GObjectPtr<WebKitWebContext> web_context_;
  // Shared with the sign-in commands and the worker that waits for a cancelled listener to close.
  std::shared_ptr<oauth_loopback::LoopbackListeners> loopback_;
  // The files the page may read; shared with the dialogs and the reading worker.
  std::shared_ptr<facilities::PickedFiles> picked_files_;
  // The files dropped on or pasted into the page; shared with the writing worker.
  std::shared_ptr<DroppedFiles> dropped_files_;
  DesktopNotifications notifications_;
  // The file chosen in the last save dialogs, each writable once; shared with the writing worker.
  std::shared_ptr<facilities::SaveTargets> save_targets_;
};

} // namespace orlune::app
