#include "app_facility.h"

namespace orlune::facilities {

void register_app_facility(CommandTable &commands, const config::AppConfig &config) {
  auto constant = [&commands](const std::string &name, nlohmann::json value) {
    commands.add(name, {},
                 [value = std::move(value)](const Invocation & /*call*/, Responder reply) {
                   reply.resolve(value);
                 });
  };
  constant("app.name", std::string(config.product_name));
  constant("app.version", std::string(config.version));
  constant("app.identifier", std::string(config.identifier));
  constant("app.shell_version", std::string(config::kShellVersion));
  // Packaged as a Debian package; a plain build reports the same.
  constant("app.bundle_type", "deb");
  // App-level listeners serve mobile back-button events; there is nothing to listen to here.
  auto unsupported = [](const Invocation &call, Responder reply) {
    reply.reject(call.command + " is not supported on this platform");
  };
  commands.add("app.register_listener", {}, unsupported);
  commands.add("app.remove_listener", {}, unsupported);
}

} // namespace orlune::facilities
