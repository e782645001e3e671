// The scripts that give the shell's pages their bridge.
//
// Only the top frame of a page may reach the shell. The message handler that carries
// invocations exists in a script world of its own, where nothing runs but the relay script
// below, injected into the top frame only; subframes (remote ones included) have no handler
// in any of their worlds. The page's own world gets `window.__ORLUNE__`, which hands each
// invocation to the relay through DOM events on the top document, which no frame of another
// origin can reach.
#pragma once

#include <string>
#include <string_view>

namespace orlune::bridge {

// The script world that alone holds the message handler.
inline constexpr std::string_view kBridgeWorldName = "orlune-bridge";

// Name of the WebKit script message handler that carries invocations.
inline constexpr std::string_view kMessageHandlerName = "orlune";

// The relay for the bridge world of the top frame: posts {url, message} to the shell, where
// `url` is the sending document's address as that world sees it and `message` the page's
// invocation text, and hands each answer back to the page.
std::string relay_script();

// The script for the page's own world of the top frame, injected at document start: defines
// window.__ORLUNE__ (invoke/listen) and window.__ORLUNE_OS__ (the operating-system facts, a
// JSON object).
std::string bridge_script(std::string_view os_facts_json);

// The expression that delivers one event to a page's listeners (run in the page's world).
std::string event_dispatch_script(std::string_view event, std::string_view payload_json);

} // namespace orlune::bridge
