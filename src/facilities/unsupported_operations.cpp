#include "unsupported_operations.h"

namespace orlune::facilities {

void register_unsupported_operations(bridge::CommandRouter &router) {
  auto unsupported = [](const bridge::Invocation &call, bridge::Responder reply) {
    reply.reject(call.command + " is not supported by this application");
  };
  for (const char *name : {"image.new",
                           "image.from_bytes",
                           "image.from_path",
                           "image.rgba",
                           "image.size",
                           "menu.new",
                           "menu.append",
                           "menu.prepend",
                           "menu.insert",
                           "menu.remove",
                           "menu.remove_at",
                           "menu.items",
                           "menu.get",
                           "menu.popup",
                           "menu.create_default",
                           "menu.set_as_app_menu",
                           "menu.set_as_window_menu",
                           "menu.text",
                           "menu.set_text",
                           "menu.is_enabled",
                           "menu.set_enabled",
                           "menu.set_accelerator",
                           "menu.set_as_windows_menu_for_nsapp",
                           "menu.set_as_help_menu_for_nsapp",
                           "menu.is_checked",
                           "menu.set_checked",
                           "menu.set_icon"}) {
    router.add(name, unsupported);
  }
}

} // namespace orlune::facilities
