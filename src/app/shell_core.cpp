/*
 * Assembles the shell from the generated configuration. The constructor builds the web context and
 * the facilities, registers the asset scheme and fills the router with the commands a page can
 * call. After that, initialise_facilities passes the start arguments to the deep links, and
 * create_windows lends the router, emitter and window registry to each configured window. Lists of
 * picked files, dropped files and save targets are shared pointers, because several commands work
 * on the same list.
 */
#include "shell_core.h"

#include "assets/scheme_handler.h"
#include "automation.h"
#include "desktop_commands.h"
#include "facilities/app_facility.h"
#include "facilities/args.h"
#include "facilities/dialog_facility.h"
#include "facilities/event_facility.h"
#include "facilities/opener_facility.h"
#include "facilities/path_facility.h"
#include "facilities/unsupported_operations.h"
#include "facilities/webview_facility.h"
#include "facilities/window_facility.h"
#include "gpu_rendering.h"
#include "loopback_commands.h"
#include "save_text_file.h"
#include "window_factory.h"

namespace orlune::app {

namespace {

std::vector<std::string> schemes_of(const config::AppConfig &config) {
  return {config.deep_link_schemes.begin(), config.deep_link_schemes.end()};
}

// Joins a base directory and the identifier: "/home/u/.local/share" and "app.id" give
// "/home/u/.local/share/app.id". The view is copied into a string first because GLib needs a
// terminating zero, and the closing nullptr ends the argument list.
std::string app_directory(const char *base, std::string_view identifier) {
  GCharPtr path(g_build_filename(base, std::string(identifier).c_str(), nullptr));
  return path.get();
}

// The sandbox profile lets pages reach the local sandbox platform over HTTPS.
void trust_sandbox_certificate(WebKitWebContext *context, std::string_view state_dir) {
  // Without a sandbox directory no exception is added, and the context keeps WebKit's usual
  // certificate checks.
  if (state_dir.empty()) {
    return;
  }
  std::string server_cert = std::string(state_dir) + "/server.crt";
  auto certificate = adopt_gobject(g_tls_certificate_new_from_file(server_cert.c_str(), nullptr));
  if (!certificate) {
    return; // the sandbox has not made its certificates yet
  }
  // WebKit ties an exception to the host as written in the address, so the numeric and the named
  // form of the local machine each need their own.
  for (const char *host : {"127.0.0.1", "localhost"}) {
    webkit_web_context_allow_tls_certificate_for_host(context, certificate.get(), host);
  }
}

GObjectPtr<WebKitWebContext> make_web_context(const config::AppConfig &config) {
  std::string data = app_directory(g_get_user_data_dir(), config.identifier);
  std::string cache = app_directory(g_get_user_cache_dir(), config.identifier);
  // Keeps website data and caches in directories named after the identifier. The context holds its
  // own reference to the manager, so the local one may go at the end of this function.
  auto manager = adopt_gobject(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  auto context = adopt_gobject(webkit_web_context_new_with_website_data_manager(manager.get()));
  trust_sandbox_certificate(context.get(), config.sandbox_state_dir);
  return context;
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order written here.
// context_ comes first because most others read its config; the parameter is empty once moved, so
// they must use the member. emitter_ and windows_ must stay declared before deep_links_ and
// notifications_, which receive them.
ShellCore::ShellCore(std::unique_ptr<GeneratedContext> context, ShellOptions options)
    : context_(std::move(context)), options_(options), os_facts_(facilities::read_os_facts()),
      router_(context_->acl),
      store_(app_directory(g_get_user_data_dir(), context_->config->identifier)),
      deep_links_(schemes_of(*context_->config), emitter_),
      http_(facilities::http_cookie_file(context_->config->identifier),
            context_->config->sandbox_state_dir.empty()
                ? std::string()
                : std::string(context_->config->sandbox_state_dir) + "/ca.crt"),
      serving_{context_->config->content_security_policy, config::kAssetOrigin},
      web_context_(make_web_context(*context_->config)),
      loopback_(std::make_shared<oauth_loopback::LoopbackListeners>()),
      picked_files_(std::make_shared<facilities::PickedFiles>(
          app_directory(g_get_user_data_dir(), context_->config->identifier))),
      dropped_files_(std::make_shared<DroppedFiles>(
          app_directory(g_get_user_data_dir(), context_->config->identifier) + "/" +
          std::string(kDroppedFolderName))),
      notifications_(std::string(context_->config->identifier), windows_, emitter_),
      save_targets_(std::make_shared<facilities::SaveTargets>()) {
  // An unreadable list leaves only this run's picks readable.
  (void)picked_files_->load();
  // This has to happen before create_windows loads the first page, because page addresses use this
  // scheme.
  assets::register_asset_scheme(web_context_.get(), config::kAssetScheme, *context_->assets,
                                serving_);
  // The windows receive the router as const, so the commands are added here, before any window
  // exists.
  register_commands();
  if (options_.automation) {
    enable_automation();
  }
}

// Members go in reverse order of declaration, so context_, from which the others were built, is
// destroyed last.
ShellCore::~ShellCore() = default;

void ShellCore::register_commands() {
  register_desktop_commands(router_, windows_, picked_files_);
  register_loopback_commands(router_, loopback_, emitter_);
  notifications_.register_commands(router_);
  // Facilities in their registration order, then the core ones.
  store_.register_commands(router_);
  http_.register_commands(router_);
  // The dialogs and save_text_file must get the same SaveTargets object: a path chosen in a save
  // dialog is what permits the later write. With separate objects each save would be refused.
  facilities::register_dialog_facility(router_, windows_, picked_files_, save_targets_);
  register_save_text_file(router_, save_targets_);
  register_store_dropped_file(router_, dropped_files_, picked_files_);
  facilities::register_opener_facility(router_);
  deep_links_.register_commands(router_);
  facilities::register_os_facility(router_, os_facts_);
  facilities::register_app_facility(router_, *context_->config);
  facilities::register_event_facility(router_, emitter_);
  facilities::register_path_facility(router_, std::string(context_->config->identifier));
  facilities::register_window_facility(router_, windows_);
  facilities::register_webview_facility(router_, windows_);
  facilities::register_unsupported_operations(router_);
  // The handler may capture this because router_ is a member and ShellCore can be neither copied
  // nor moved.
  router_.add("resources.close",
              {{"rid", facilities::ArgType::ResourceId, facilities::Presence::Required}},
              [this](const facilities::Invocation &call, facilities::Responder reply) {
                auto rid = facilities::rid_arg(call.args);
                // An argument that yields no id and an id that names nothing get the same
                // rejection.
                if (!rid || !close_resource(*rid)) {
                  reply.reject("unknown resource id");
                  return;
                }
                reply.resolve(nullptr);
              });
}

// Ids are looked up in the store facility alone. Another kind of handle would have to be tried
// here too before resources.close could close it.
bool ShellCore::close_resource(std::uint64_t rid) { return store_.close(rid); }

void ShellCore::enable_automation() {
  allow_automation(web_context_.get(), windows_, std::string(context_->config->product_name),
                   std::string(context_->config->version));
}

void ShellCore::initialise_facilities(const std::vector<std::string> &argv) {
  deep_links_.handle_arguments(argv);
}

Result<void> ShellCore::create_windows() {
  // The pointers are borrowed from members. The system facts and the GPU check are worked out once
  // and used for all windows.
  WindowEnvironment environment{
      .web_context = web_context_.get(),
      .router = &router_,
      .emitter = &emitter_,
      .registry = &windows_,
      .os_facts_json = facilities::os_facts_object(os_facts_).dump(),
      .page_scripts = {facilities::link_interception_script(), facilities::drag_region_script()},
      .developer_tools = context_->config->developer_tools,
      .automation = options_.automation,
      .gpu_rendering = gpu_render_node_present(),
  };
  // Windows are made in configured order. The first failure ends the loop with its error, and
  // windows made before it stay registered.
  for (const auto &window : context_->config->windows) {
    auto created = create_window(window, environment);
    if (!created) {
      return Error{created.error()};
    }
    // An automated view must start its own browsing context, so it shares no process.
    if (!options_.automation) {
      // Each new view is related to the one before it: a third joins the second, which joined the
      // first, so they share one web process.
      environment.related_view = created.value().view;
    }
  }
  return {};
}

} // namespace orlune::app
