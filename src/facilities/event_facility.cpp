/*
 * Registers four page commands that share one check of the event name. Listening and unlistening
 * store nothing here: they answer the caller's own `eventId`, or null without one. The two
 * emitting commands hand the payload to the sink, either with no target or with a window label,
 * and then answer null. The handlers capture `emitter` by reference, so it must live as long as
 * they can be called.
 */
#include "event_facility.h"

#include "args.h"

#include <algorithm>
#include <cctype>

namespace orlune::facilities {

bool is_valid_event_name(const std::string &name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    // The unsigned parameter matters: isalnum is undefined for the negative values that a plain
    // char can give for bytes above 127.
    return std::isalnum(c) != 0 || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

namespace {

// When this returns nothing the reply has already been rejected, so a caller must return without
// answering again.
std::optional<std::string> event_arg(const Invocation &call, Responder &reply) {
  auto name = string_arg(call.args, "event");
  if (!name || !is_valid_event_name(*name)) {
    reply.reject("Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
    return std::nullopt;
  }
  return name;
}

} // namespace

void register_event_facility(CommandTable &commands, EventSink &emitter) {
  auto acknowledge = [](const Invocation &call, Responder reply) {
    if (event_arg(call, reply)) {
      reply.resolve(call.args.value("eventId", nlohmann::json(nullptr)));
    }
  };
  const ArgRule event{"event", ArgType::String, Presence::Required};
  const ArgRule event_id{"eventId", ArgType::Count};
  const ArgRule payload{"payload", ArgType::Any};
  commands.add("event.listen", {event, event_id}, acknowledge);
  commands.add("event.unlisten", {event, event_id}, acknowledge);
  commands.add("event.emit", {event, payload}, [&emitter](const Invocation &call, Responder reply) {
    if (auto name = event_arg(call, reply)) {
      emitter.emit(*name, call.args.value("payload", nlohmann::json(nullptr)), std::nullopt);
      reply.resolve(nullptr);
    }
  });
  commands.add("event.emit_to", {event, {"target", ArgType::String, Presence::Required}, payload},
               [&emitter](const Invocation &call, Responder reply) {
                 auto name = event_arg(call, reply);
                 if (!name) {
                   return;
                 }
                 auto target = string_arg(call.args, "target");
                 if (!target) {
                   reply.reject(missing_arg(call.command, "target"));
                   return;
                 }
                 emitter.emit(*name, call.args.value("payload", nlohmann::json(nullptr)), *target);
                 reply.resolve(nullptr);
               });
}

} // namespace orlune::facilities
