// Work that must not hold up the main loop: it runs on a thread of GLib's pool and its result
// comes back to the main context of the caller.
#pragma once

#include "closure.h"
#include "gobject_ptr.h"

#include <gio/gio.h>

#include <optional>
#include <type_traits>
#include <utility>

namespace orlune {

// Runs `work()` on a worker thread, then `finish(result)` in the calling thread's default main
// context. `source` (may be null) stays referenced until `finish` has run. `work` must not
// touch state the main thread changes; `finish` may hold move-only values such as a Responder.
template <typename Work, typename Finish>
void run_on_worker(gpointer source, Work work, Finish finish) {
  using Value = std::invoke_result_t<Work &>;
  struct Job {
    Work work;
    Finish finish;
    std::optional<Value> value;
  };
  auto task = adopt_gobject(g_task_new(
      source, nullptr,
      [](GObject * /*source*/, GAsyncResult *result, gpointer /*data*/) {
        auto *job = static_cast<Job *>(g_task_get_task_data(G_TASK(result)));
        if (job->value) {
          job->finish(std::move(*job->value));
        }
      },
      nullptr));
  g_task_set_task_data(task.get(),
                       into_closure<Job>(std::move(work), std::move(finish), std::nullopt),
                       free_closure<Job>);
  g_task_run_in_thread(task.get(),
                       [](GTask *t, gpointer /*source*/, gpointer data, GCancellable *) {
                         auto *job = static_cast<Job *>(data);
                         job->value.emplace(job->work());
                         g_task_return_boolean(t, TRUE);
                       });
}

} // namespace orlune
