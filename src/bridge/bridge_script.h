#pragma once

#include <string>
#include <string_view>

namespace orlune::bridge {

// Name of the WebKit script message handler that carries invocations.
inline constexpr std::string_view kMessageHandlerName = "orlune";

// The script injected at document start into every page: defines window.__ORLUNE__
// (invoke/listen) and window.__ORLUNE_OS__ (the operating-system facts, a JSON object).
std::string bridge_script(std::string_view os_facts_json);

// The expression that delivers one event to a page's listeners.
std::string event_dispatch_script(std::string_view event, std::string_view payload_json);

} // namespace orlune::bridge
