/*
 * Drives WebKit views from a synchronous test by running the default GLib main context until a
 * condition holds or a deadline passes. Scripts are wrapped so that a value or a thrown error
 * comes back as one JSON string; waiting for a script and for a page load both go through the same
 * polling loop. The calls therefore have to run on the thread that serves that context.
 */
#include "shell_harness.h"

#include <memory>

namespace orlune::testing {

bool spin_until(const std::function<bool()> &done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // Checks once more at the deadline, so a condition met during the last iteration still
      // counts.
      return done();
    }
    // FALSE keeps the iteration from blocking, so the deadline is reached even when no event
    // arrives.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

void spin_for(std::chrono::milliseconds duration) {
  spin_until([] { return false; }, duration);
}

ScriptResult run_async_script(WebKitWebView *view, const std::string &body,
                              std::chrono::milliseconds timeout) {
  struct State {
    bool done = false;
    ScriptResult result;
  };
  auto state = std::make_shared<State>();
  std::string wrapped =
      "try { const value = await (async () => {" + body +
      "})(); return JSON.stringify({ ok: true, value: value === undefined ? null : value }); }"
      " catch (error) { return JSON.stringify({ ok: false, value: String(error && error.message || "
      "error) }); }";
  // Gives the callback its own reference, so a reply after a timeout still writes to live state.
  auto *holder = new std::shared_ptr<State>(state);
  webkit_web_view_call_async_javascript_function(
      view, wrapped.c_str(), static_cast<gssize>(wrapped.size()), nullptr, nullptr, nullptr,
      nullptr,
      [](GObject *object, GAsyncResult *result, gpointer data) {
        std::unique_ptr<std::shared_ptr<State>> held(static_cast<std::shared_ptr<State> *>(data));
        GError *error = nullptr;
        JSCValue *value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(object), result, &error);
        auto &s = **held;
        s.done = true;
        if (value == nullptr) {
          s.result = {false, error ? error->message : "script failed"};
          if (error) {
            g_error_free(error);
          }
          return;
        }
        char *text = jsc_value_to_string(value);
        s.result = {true, text};
        g_free(text);
        g_object_unref(value);
      },
      holder);
  if (!spin_until([&] { return state->done; }, timeout)) {
    return {false, "timed out"};
  }
  return state->result;
}

bool wait_for_load(WebKitWebView *view, std::chrono::milliseconds timeout) {
  return spin_until(
      [&] {
        return webkit_web_view_is_loading(view) == FALSE &&
               webkit_web_view_get_uri(view) != nullptr;
      },
      timeout);
}

} // namespace orlune::testing
