/*
 * Delivers events by evaluating a dispatch expression in the registered web views. Views join
 * through add_view and drop out through a GObject weak notification. The target list has no lock,
 * so it belongs to the main thread; other threads go through the main context instead.
 */
#include "event_emitter.h"
#include "util/closure.h"

#include "bridge_script.h"
#include "page_origin.h"

#include <algorithm>
#include <memory>

namespace orlune::bridge {

EventEmitter::~EventEmitter() {
  for (const auto &target : targets_) {
    // Callback and data must be the pair given in add_view. Without this, a view that outlives the
    // emitter would call into freed memory.
    g_object_weak_unref(G_OBJECT(target.view), on_view_finalized, this);
  }
}

void EventEmitter::on_view_finalized(gpointer data, GObject *where_the_object_was) {
  auto *self = static_cast<EventEmitter *>(data);
  // The view is already being disposed of, so its pointer is only compared.
  std::erase_if(self->targets_, [&](const Target &target) {
    return G_OBJECT(target.view) == where_the_object_was;
  });
}

void EventEmitter::add_view(const std::string &label, WebKitWebView *view) {
  targets_.push_back({label, view});
  g_object_weak_ref(G_OBJECT(view), on_view_finalized, this);
}

void EventEmitter::emit(const std::string &event, const nlohmann::json &payload,
                        const std::optional<std::string> &target_label) {
  // Invalid UTF-8 in the payload is replaced, where the default handler would throw.
  std::string script = event_dispatch_script(
      event, payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  for (const auto &target : targets_) {
    if (target_label && *target_label != target.label) {
      continue;
    }
    // Tested on each emit, because a view may have navigated since it was added.
    if (!is_own_page(target.view)) {
      continue;
    }
    webkit_web_view_evaluate_javascript(target.view, script.c_str(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }
}

void EventEmitter::emit_from_any_thread(std::string event, nlohmann::json payload) {
  struct Posted {
    EventEmitter *emitter;
    std::string event;
    nlohmann::json payload;
  };
  // The emitter is held by plain pointer and must still be alive when the callback runs.
  gpointer posted = into_closure<Posted>(this, std::move(event), std::move(payload));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto *p = static_cast<Posted *>(data);
        p->emitter->emit(p->event, p->payload, std::nullopt);
        return G_SOURCE_REMOVE;
      },
      posted, free_closure<Posted>);
}

} // namespace orlune::bridge
