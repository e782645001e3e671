/*
 * Holds the JavaScript for the two script worlds and builds the strings that are injected or
 * evaluated. For a call, invoke serialises the command, send files the promise's resolver under a
 * call id and dispatches a cancelable request event, and the relay cancels that event, posts the
 * message to the shell and returns the answer in a reply event with the same id. An event nobody
 * cancelled means no relay is listening, so the promise rejects at once instead of waiting. Only
 * the first colon separates id and JSON, as in 7:{"cmd":"x","args":{}}.
 */
#include "bridge_script.h"

#include <nlohmann/json.hpp>

namespace orlune::bridge {

namespace {

// Requests go from the page's world to the relay as "<call id>:<invocation JSON>"; answers
// come back as "<call id>:<answer JSON>". Strings cross between worlds as they are.
constexpr std::string_view kRelay = R"JS((function () {
  'use strict';
  if (window !== window.top) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.orlune;
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  var callId = /^[1-9][0-9]{0,15}$/;

  function answer(id, reply) {
    document.dispatchEvent(new CustomEvent('orlune-bridge:reply', { detail: id + ':' + reply }));
  }

  document.addEventListener('orlune-bridge:request', function (event) {
    var detail = event.detail;
    if (typeof detail !== 'string') return;
    var colon = detail.indexOf(':');
    var id = detail.slice(0, colon);
    if (colon < 0 || !callId.test(id)) return;
    // Tells the sender, synchronously, that the shell has the request.
    event.preventDefault();
    event.stopImmediatePropagation();
    post({ url: document.URL, message: detail.slice(colon + 1) }).then(function (reply) {
      answer(id, String(reply));
    }, function (error) {
      answer(id, JSON.stringify({ ok: false, error: String(error && error.message ? error.message : error) }));
    });
  });
})();
)JS";

// The page's half of the bridge. It stops if window.__ORLUNE__ already exists, so a second run
// cannot replace the pending calls and listeners kept in its closure. A pending entry is removed
// before it is settled, which makes a repeated reply for the same id a no-op. dispatch copies the
// handlers into an array first, so one that unlistens during delivery does not disturb the round,
// and a handler that throws is logged while the rest still run. __dispatch has to be defined
// before Object.freeze, which forbids new properties. The text is not usable until the
// __OS_FACTS__ slot is filled.
constexpr std::string_view kScript = R"JS((function () {
  'use strict';
  if (window.__ORLUNE__) return;
  var pending = new Map();
  var nextCallId = 1;
  var listeners = new Map();
  var nextListenerId = 1;

  function toError(value) {
    return value instanceof Error ? value : new Error(String(value));
  }

  document.addEventListener('orlune-bridge:reply', function (event) {
    var detail = event.detail;
    if (typeof detail !== 'string') return;
    var colon = detail.indexOf(':');
    var id = Number(detail.slice(0, colon));
    var settle = pending.get(id);
    if (!settle) return;
    pending.delete(id);
    settle(detail.slice(colon + 1));
  });

  function send(message) {
    return new Promise(function (resolve) {
      var id = nextCallId++;
      pending.set(id, resolve);
      var request = new CustomEvent('orlune-bridge:request', {
        detail: id + ':' + message,
        cancelable: true,
      });
      if (document.dispatchEvent(request)) {
        pending.delete(id);
        throw new Error('the desktop shell does not answer this page');
      }
    });
  }

  function invoke(cmd, args) {
    var message;
    try {
      message = JSON.stringify({ cmd: String(cmd), args: args === undefined || args === null ? {} : args });
    } catch (error) {
      return Promise.reject(toError(error));
    }
    return send(message).then(function (reply) {
      var answer = JSON.parse(reply);
      if (answer.ok) return answer.value;
      throw new Error(answer.error);
    });
  }

  function listen(event, handler) {
    var name = String(event);
    var id = nextListenerId++;
    var forEvent = listeners.get(name);
    if (!forEvent) {
      forEvent = new Map();
      listeners.set(name, forEvent);
    }
    // Registered before the shell answers, so an event emitted meanwhile is not lost.
    forEvent.set(id, handler);
    return invoke('event.listen', { event: name, eventId: id }).then(function () {
      return function unlisten() {
        forEvent.delete(id);
        return invoke('event.unlisten', { event: name, eventId: id }).catch(function () {});
      };
    }, function (error) {
      forEvent.delete(id);
      throw error;
    });
  }

  function dispatch(event, payload) {
    var forEvent = listeners.get(event);
    if (!forEvent) return;
    Array.from(forEvent.values()).forEach(function (handler) {
      try {
        handler(payload);
      } catch (error) {
        console.error(error);
      }
    });
  }

  var bridge = Object.create(null);
  bridge.invoke = invoke;
  bridge.listen = listen;
  Object.defineProperty(bridge, '__dispatch', { value: dispatch });
  Object.defineProperty(window, '__ORLUNE__', { value: Object.freeze(bridge), enumerable: false });
  Object.defineProperty(window, '__ORLUNE_OS__', {
    value: Object.freeze(__OS_FACTS__),
    enumerable: false,
  });
})();
)JS";

} // namespace

std::string relay_script() { return std::string(kRelay); }

std::string bridge_script(std::string_view os_facts_json) {
  std::string script(kScript);
  constexpr std::string_view kSlot = "__OS_FACTS__";
  // The facts are pasted in as JavaScript source, so {"os":"linux"} becomes
  // Object.freeze({"os":"linux"}). The slot name must match the one in the script: if find
  // returned npos, replace would throw std::out_of_range.
  script.replace(script.find(kSlot), kSlot.size(), os_facts_json);
  return script;
}

// The event name is serialised here, which adds quotes and escapes, but the payload is inserted
// unchanged and must already be JSON. The event saved with payload {"id":1} gives a call of
// __dispatch("saved", {"id":1}). The leading test makes the expression do nothing in a page
// without the bridge.
std::string event_dispatch_script(std::string_view event, std::string_view payload_json) {
  return "window.__ORLUNE__ && window.__ORLUNE__.__dispatch(" + nlohmann::json(event).dump() +
         ", " + std::string(payload_json) + ");";
}

} // namespace orlune::bridge
