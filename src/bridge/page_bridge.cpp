/*
 * Connects the script messages of a web view to the command router. Attaching installs the
 * scripts, registers the message handler and connects the signal with a binding for that view.
 * Each message then gets a responder first, so that every later failure can be answered, and is
 * checked, parsed and dispatched. The reply may be sent after the signal handler has returned,
 * which is why the responder keeps its own references to the reply and the script context.
 */
#include "page_bridge.h"
#include "util/closure.h"

#include "bridge_script.h"
#include "page_origin.h"
#include "util/bounded_json.h"
#include "util/gobject_ptr.h"

#include <memory>
#include <optional>

namespace orlune::bridge {

namespace {

// The label is a copy, but the router is only pointed to and must outlive the signal connection.
struct BridgeBinding {
  WebKitWebView *view; // weak: the binding dies with the content manager the view holds
  std::string label;
  const CommandRouter *router;
};

struct ReplyDeleter {
  void operator()(WebKitScriptMessageReply *reply) const {
    webkit_script_message_reply_unref(reply);
  }
};

// On success the text is inserted as it stands, so it must be complete JSON: true gives
// {"ok":true,"value":true}. On failure it is a plain message, and dump adds the quotes and
// escapes.
std::string envelope(bool ok, const std::string &json_or_message) {
  if (ok) {
    return R"({"ok":true,"value":)" + json_or_message + "}";
  }
  return Json{{"ok", false}, {"error", json_or_message}}.dump(-1, ' ', false,
                                                              Json::error_handler_t::replace);
}

// A string property of the relay's message, or nothing.
std::optional<std::string> string_property(JSCValue *message, const char *name) {
  if (jsc_value_is_object(message) == FALSE) {
    return std::nullopt;
  }
  auto property = adopt_gobject(jsc_value_object_get_property(message, name));
  // A missing property comes back as a JavaScript undefined value, which fails the string test.
  if (!property || jsc_value_is_string(property.get()) == FALSE) {
    return std::nullopt;
  }
  GCharPtr text(jsc_value_to_string(property.get()));
  return std::string(text.get());
}

gboolean on_message(WebKitUserContentManager * /*manager*/, JSCValue *value,
                    WebKitScriptMessageReply *reply, gpointer data) {
  const auto *binding = static_cast<const BridgeBinding *>(data);
  // jsc_value_get_context only lends the context, so a reference is taken for answers that come
  // later.
  auto context = ref_gobject(jsc_value_get_context(value));
  // The extra reference keeps the reply usable after this handler returns; copies of the callable
  // share it and the last one releases it.
  std::shared_ptr<WebKitScriptMessageReply> held(webkit_script_message_reply_ref(reply),
                                                 ReplyDeleter{});
  facilities::Responder responder([held, context = std::shared_ptr<JSCContext>(std::move(context))](
                                      bool ok, const std::string &json_or_message) {
    std::string text = envelope(ok, json_or_message);
    auto answer = adopt_gobject(jsc_value_new_string(context.get(), text.c_str()));
    webkit_script_message_reply_return_value(held.get(), answer.get());
  });

  // Only the relay in the top frame's bridge world can post here; `url` is the address of the
  // document it runs in, which the page's scripts cannot change.
  auto sender = string_property(value, "url");
  auto text = string_property(value, "message");
  if (!sender || !text) {
    responder.reject("malformed invocation");
    return TRUE;
  }
  auto parsed = parse_bounded_json<Json>(*text);
  if (!parsed) {
    responder.reject("malformed invocation: " + parsed.error());
    return TRUE;
  }
  Json message = std::move(parsed).value();
  // The order matters: the object and presence tests keep operator[] from throwing or inserting a
  // null, and the string test covers the get<std::string>() below.
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
    responder.reject("malformed invocation");
    return TRUE;
  }
  // {"cmd":"x"} is treated as if it had empty args. An explicit null passes through and is turned
  // into an object by the router.
  Json args = message.contains("args") ? message["args"] : Json::object();
  // Both the view's page and the address of the sending document must be the shell's own. False
  // does not refuse the call by itself: grants that are not limited to local pages can still
  // match.
  bool own_page = is_own_page(binding->view) && is_own_origin(*sender);
  binding->router->dispatch(message["cmd"].get<std::string>(), std::move(args), binding->label,
                            own_page, std::move(responder));
  // TRUE tells WebKit the message is taken care of, even if the reply has not been sent yet.
  return TRUE;
}

} // namespace

void attach_page_bridge(WebKitWebView *view, WebKitUserContentManager *manager,
                        const std::string &label, const CommandRouter &router,
                        const std::string &os_facts_json,
                        const std::vector<std::string> &page_scripts) {
  track_committed_uri(view);
  // Every script goes into the top frame only; `world` null is the page's own world.
  auto add_script = [manager](const std::string &source, const char *world) {
    constexpr auto kFrames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
    constexpr auto kTime = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
    auto script = std::unique_ptr<WebKitUserScript, decltype(&webkit_user_script_unref)>(
        world != nullptr ? webkit_user_script_new_for_world(source.c_str(), kFrames, kTime, world,
                                                            nullptr, nullptr)
                         : webkit_user_script_new(source.c_str(), kFrames, kTime, nullptr, nullptr),
        webkit_user_script_unref);
    // The manager keeps its own reference, so the local one can be dropped when the lambda ends.
    webkit_user_content_manager_add_script(manager, script.get());
  };
  std::string world(kBridgeWorldName);
  add_script(relay_script(), world.c_str());
  add_script(bridge_script(os_facts_json), nullptr);
  // Added after the bridge script, since a page script that uses window.__ORLUNE__ needs it
  // defined first.
  for (const auto &source : page_scripts) {
    add_script(source, nullptr);
  }

  // The handler exists in the bridge world alone: no page script of any frame can post to it.
  std::string name(kMessageHandlerName);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(),
                                                                         world.c_str());
  // The part after "::" is a signal detail that limits the connection to messages for this handler
  // name.
  std::string signal = "script-message-with-reply-received::" + name;
  // The binding is owned by the connection and freed through its notify function when the
  // connection goes away.
  g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(on_message),
                        into_closure<BridgeBinding>(view, label, &router),
                        free_closure_notify<BridgeBinding>, G_CONNECT_DEFAULT);
}

} // namespace orlune::bridge
