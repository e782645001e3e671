#include "bridge_script.h"

#include <nlohmann/json.hpp>

namespace orlune::bridge {

namespace {

constexpr std::string_view kScript = R"JS((function () {
  'use strict';
  if (window.__ORLUNE__) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.orlune;
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  var listeners = new Map();
  var nextListenerId = 1;

  function toError(value) {
    return value instanceof Error ? value : new Error(String(value));
  }

  function invoke(cmd, args) {
    var message;
    try {
      message = JSON.stringify({ cmd: String(cmd), args: args === undefined || args === null ? {} : args });
    } catch (error) {
      return Promise.reject(toError(error));
    }
    return post(message).then(function (reply) {
      var answer = JSON.parse(reply);
      if (answer.ok) return answer.value;
      throw new Error(answer.error);
    }, function (error) {
      throw toError(error && error.message ? error.message : error);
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

std::string bridge_script(std::string_view os_facts_json) {
  std::string script(kScript);
  constexpr std::string_view kSlot = "__OS_FACTS__";
  script.replace(script.find(kSlot), kSlot.size(), os_facts_json);
  return script;
}

std::string event_dispatch_script(std::string_view event, std::string_view payload_json) {
  return "window.__ORLUNE__ && window.__ORLUNE__.__dispatch(" + nlohmann::json(event).dump() +
         ", " + std::string(payload_json) + ");";
}

} // namespace orlune::bridge
