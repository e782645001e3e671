#include "page_bridge.h"
#include "util/closure.h"

#include "bridge_script.h"
#include "page_origin.h"
#include "util/gobject_ptr.h"

#include <memory>

namespace orlune::bridge {

namespace {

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

std::string envelope(bool ok, const std::string &json_or_message) {
  if (ok) {
    return R"({"ok":true,"value":)" + json_or_message + "}";
  }
  return Json{{"ok", false}, {"error", json_or_message}}.dump(-1, ' ', false,
                                                              Json::error_handler_t::replace);
}

gboolean on_message(WebKitUserContentManager * /*manager*/, JSCValue *value,
                    WebKitScriptMessageReply *reply, gpointer data) {
  const auto *binding = static_cast<const BridgeBinding *>(data);
  auto context = ref_gobject(jsc_value_get_context(value));
  std::shared_ptr<WebKitScriptMessageReply> held(webkit_script_message_reply_ref(reply),
                                                 ReplyDeleter{});
  facilities::Responder responder([held, context = std::shared_ptr<JSCContext>(std::move(context))](
                                      bool ok, const std::string &json_or_message) {
    std::string text = envelope(ok, json_or_message);
    auto answer = adopt_gobject(jsc_value_new_string(context.get(), text.c_str()));
    webkit_script_message_reply_return_value(held.get(), answer.get());
  });

  Json message;
  if (jsc_value_is_string(value)) {
    GCharPtr text(jsc_value_to_string(value));
    message = Json::parse(text.get(), nullptr, false);
  }
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
    responder.reject("malformed invocation");
    return TRUE;
  }
  Json args = message.contains("args") ? message["args"] : Json::object();
  binding->router->dispatch(message["cmd"].get<std::string>(), std::move(args), binding->label,
                            is_own_page(binding->view), std::move(responder));
  return TRUE;
}

} // namespace

void attach_page_bridge(WebKitWebView *view, WebKitUserContentManager *manager,
                        const std::string &label, const CommandRouter &router,
                        const std::string &os_facts_json,
                        const std::vector<std::string> &page_scripts) {
  track_committed_uri(view);
  auto add_script = [manager](const std::string &source) {
    auto script = std::unique_ptr<WebKitUserScript, decltype(&webkit_user_script_unref)>(
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr),
        webkit_user_script_unref);
    webkit_user_content_manager_add_script(manager, script.get());
  };
  add_script(bridge_script(os_facts_json));
  for (const auto &source : page_scripts) {
    add_script(source);
  }

  std::string name(kMessageHandlerName);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(),
                                                                         nullptr);
  std::string signal = "script-message-with-reply-received::" + name;
  g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(on_message),
                        into_closure<BridgeBinding>(view, label, &router),
                        free_closure_notify<BridgeBinding>, G_CONNECT_DEFAULT);
}

} // namespace orlune::bridge
