// Helpers for driving real GTK windows and WebKit views from GoogleTest.
#pragma once

#include <glib.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace orlune::testing {

// Spins the default main context until `done` holds or `timeout` passes; returns `done()`.
bool spin_until(const std::function<bool()> &done, std::chrono::milliseconds timeout);

// Spins the default main context for `duration`.
void spin_for(std::chrono::milliseconds duration);

struct ScriptResult {
  bool ok = false;
  std::string value; // JSON of the returned value, or the exception message
};

// Runs `body` as an async function in the view's page and waits for its settled result.
// The body's return value is JSON-stringified in the page.
ScriptResult run_async_script(WebKitWebView *view, const std::string &body,
                              std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Waits until the view has finished loading its current page.
bool wait_for_load(WebKitWebView *view,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace orlune::testing
