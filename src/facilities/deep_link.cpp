/*
 * Picks out the arguments whose URL scheme is in a configured list, stores the latest as the
 * current link and emits an event for each match. A page that starts listening after the event can
 * still fetch the link through the command.
 */
#include "deep_link.h"

#include "util/gobject_ptr.h"

#include <glib.h>

#include <algorithm>

namespace orlune::facilities {

std::optional<std::string> url_scheme(const std::string &argument) {
  if (!g_uri_is_valid(argument.c_str(), G_URI_FLAGS_NONE, nullptr)) {
    return std::nullopt;
  }
  // Interned and lower-cased by GLib.
  const char *scheme = g_uri_peek_scheme(argument.c_str());
  if (scheme == nullptr) {
    return std::nullopt;
  }
  return std::string(scheme);
}

DeepLinks::DeepLinks(std::vector<std::string> schemes, EventSink &emitter)
    : schemes_(std::move(schemes)), emitter_(emitter) {}

void DeepLinks::handle_arguments(const std::vector<std::string> &arguments) {
  for (const auto &argument : arguments) {
    auto scheme = url_scheme(argument);
    // The scheme arrives in lower case and is compared exactly, so a configured scheme with
    // capitals matches nothing.
    if (!scheme || std::find(schemes_.begin(), schemes_.end(), *scheme) == schemes_.end()) {
      continue;
    }
    // Each match replaces the one before: of two links both are emitted, but the second stays
    // current.
    current_ = {argument};
    emitter_.emit(std::string(kDeepLinkEvent), current_, std::nullopt);
  }
}

void DeepLinks::register_commands(CommandTable &commands) {
  commands.add("deep_link.get_current", {}, [this](const Invocation & /*call*/, Responder reply) {
    reply.resolve(current_.empty() ? nlohmann::json(nullptr) : nlohmann::json(current_));
  });
}

} // namespace orlune::facilities
