/*
 * Hands URLs and files from pages to the desktop through GIO. One command checks a URL against the
 * call's scope before launching it; the other asks the file manager on the session bus to select
 * an item and falls back to opening the parent folder. Both can end in the same asynchronous
 * launch, which carries the Responder to GIO's callback and answers it there. The injected script
 * turns link clicks into calls of the first command, so a clicked link passes the same checks as a
 * direct call.
 */
#include "opener_facility.h"
#include "util/closure.h"

#include "args.h"
#include "util/gobject_ptr.h"

#include <gio/gio.h>

#include <algorithm>

namespace orlune::facilities {

namespace {

// Carries the Responder through GIO's C callback, which has only a single pointer for user data.
struct PendingReply {
  Responder reply;
};

// Returns before the launch has finished; the reply is answered later, in the callback.
void launch_uri(const std::string &uri, Responder reply) {
  g_app_info_launch_default_for_uri_async(
      uri.c_str(), nullptr, nullptr,
      [](GObject * /*source*/, GAsyncResult *result, gpointer data) {
        auto pending = from_closure<PendingReply>(data);
        GErrorSlot error;
        if (g_app_info_launch_default_for_uri_finish(result, error.out()) != FALSE) {
          pending->reply.resolve(nullptr);
        } else {
          pending->reply.reject(error.message());
        }
      },
      into_closure<PendingReply>(std::move(reply)));
}

// Asks the file manager to show the item selected; without one, opens its folder.
void reveal(const std::string &path, Responder reply) {
  auto file = adopt_gobject(g_file_new_for_path(path.c_str()));
  // Checked first, because the fallback below would otherwise open the parent of a missing item
  // and report success.
  if (g_file_query_exists(file.get(), nullptr) == FALSE) {
    reply.reject("path does not exist: " + path);
    return;
  }
  GCharPtr uri(g_file_get_uri(file.get()));
  GErrorSlot bus_error;
  auto bus = adopt_gobject(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, bus_error.out()));
  if (bus) {
    // "^as" in the format string takes a null-terminated array, hence the trailing nullptr; the ""
    // after it is the startup id that ShowItems expects.
    const gchar *uris[] = {uri.get(), nullptr};
    GErrorSlot call_error;
    GVariantPtr answer(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, call_error.out()));
    // Without a session bus, without a file manager that answers, or after the 5000 ms timeout,
    // control falls through to the folder.
    if (answer) {
      reply.resolve(nullptr);
      return;
    }
  }
  // The root has no parent, so "/" opens itself; "/home/a/x.txt" opens "/home/a".
  auto parent = adopt_gobject(g_file_get_parent(file.get()));
  GCharPtr parent_uri(g_file_get_uri(parent ? parent.get() : file.get()));
  launch_uri(parent_uri.get(), std::move(reply));
}

// The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there, below 0x20, and
// accented text would count as control characters.
bool has_control_characters(const std::string &text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

void open_url(const Invocation &call, Responder reply) {
  auto url = string_arg(call.args, "url");
  if (!url) {
    reply.reject(missing_arg(call.command, "url"));
    return;
  }
  // A raw line break would reach the handler's command line as written.
  if (has_control_characters(*url)) {
    reply.reject(
        invalid_arg(call.command, "url", "a URL without control characters (such as CR or LF)"));
    return;
  }
  // A URL outside the scope and one that does not parse get the same answer.
  if (!call.scope.allows(*url) || !g_uri_is_valid(url->c_str(), G_URI_FLAGS_NONE, nullptr)) {
    reply.reject("Not allowed to open url " + *url);
    return;
  }
  launch_uri(*url, std::move(reply));
}

} // namespace

void register_opener_facility(CommandTable &commands) {
  commands.add("opener.open_url", {{"url", ArgType::String, Presence::Required}}, open_url);
  commands.add("opener.reveal_item_in_dir", {{"path", ArgType::String, Presence::Required}},
               [](const Invocation &call, Responder reply) {
                 auto path = string_arg(call.args, "path");
                 if (!path) {
                   reply.reject(missing_arg(call.command, "path"));
                   return;
                 }
                 reveal(*path, std::move(reply));
               });
}

// The listener sits on window in the bubbling phase, so the page's own handlers run first and can
// keep a click by calling preventDefault. The composed path also finds anchors inside open shadow
// roots. anchor.href is already absolute, so a relative link is judged by the page's own protocol.
// A refused call is swallowed, and the click then does nothing.
std::string link_interception_script() {
  return R"JS((function () {
  'use strict';
  var PROTOCOLS = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var path = event.composedPath ? event.composedPath() : [];
    var anchor = null;
    for (var i = 0; i < path.length; i++) {
      var node = path[i];
      if (node && node.tagName === 'A' && node.getAttribute && node.getAttribute('href')) {
        anchor = node;
        break;
      }
    }
    if (!anchor || !anchor.href) return;
    if (!(anchor.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    var url;
    try {
      url = new URL(anchor.href);
    } catch (error) {
      return;
    }
    if (PROTOCOLS.indexOf(url.protocol) === -1) return;
    event.preventDefault();
    if (window.__ORLUNE__) {
      window.__ORLUNE__.invoke('opener.open_url', { url: url.href }).catch(function () {});
    }
  });
})();
)JS";
}

} // namespace orlune::facilities
