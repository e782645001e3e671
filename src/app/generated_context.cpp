/*
 * Builds the start-up context and can do so on a thread of its own with a larger stack. The caller
 * blocks until that thread ends, and both share one ThreadJob, which carries the builder in and
 * the outcome back.
 */
#include "generated_context.h"

#include <pthread.h>

namespace orlune::app {

Result<std::unique_ptr<GeneratedContext>> build_context(const assets::AssetTable &assets) {
  auto acl = bridge::ResolvedAcl::resolve(config::permission_sets(), config::capabilities());
  if (!acl) {
    return Error{acl.error()};
  }
  if (!assets.find("/index.html")) {
    return Error{"the asset table has no /index.html"};
  }
  // The configuration and the asset table are held by address, so both must outlive the context.
  return std::make_unique<GeneratedContext>(
      GeneratedContext{&config::app_config(), std::move(acl).value(), &assets});
}

namespace {

constexpr size_t kContextStackSize = 8UL * 1024 * 1024;

struct ThreadJob {
  const ContextBuilder *builder;
  ContextOutcome outcome;
};

void *run_builder(void *data) {
  auto *job = static_cast<ThreadJob *>(data);
  // An exception that left the thread's start function would end the process, so it becomes a
  // BuildFailed outcome.
  try {
    auto built = (*job->builder)();
    if (built) {
      job->outcome.context = std::move(built).value();
    } else {
      job->outcome = {ContextFailure::BuildFailed, built.error(), nullptr};
    }
  } catch (const std::exception &error) {
    job->outcome = {ContextFailure::BuildFailed, error.what(), nullptr};
  }
  return nullptr;
}

} // namespace

ContextOutcome build_context_on_large_stack(const ContextBuilder &builder) {
  ThreadJob job{&builder, {}};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    return {ContextFailure::ThreadUnavailable, {}, nullptr};
  }
  pthread_t thread{};
  bool started = pthread_attr_setstacksize(&attributes, kContextStackSize) == 0 &&
                 pthread_create(&thread, &attributes, run_builder, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    return {ContextFailure::ThreadUnavailable, {}, nullptr};
  }
  // job lives on this stack frame; joining keeps it alive until the thread has finished writing to
  // it.
  pthread_join(thread, nullptr);
  return std::move(job.outcome);
}

} // namespace orlune::app
