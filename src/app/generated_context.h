// Everything compiled in that the shell consumes at start: configuration, the resolved
// permission table and the asset table. Built once, on a thread with an 8 MiB stack.
#pragma once

#include "assets/asset_table.h"
#include "bridge/acl.h"
#include "config/app_config.h"
#include "util/result.h"

#include <functional>
#include <memory>

namespace orlune::app {

struct GeneratedContext {
  const config::AppConfig *config;
  bridge::ResolvedAcl acl;
  const assets::AssetTable *assets;
};

using ContextBuilder = std::function<Result<std::unique_ptr<GeneratedContext>>()>;

// The context of this build, with `assets` as its table.
Result<std::unique_ptr<GeneratedContext>> build_context(const assets::AssetTable &assets);

enum class ContextFailure { None, ThreadUnavailable, BuildFailed };

struct ContextOutcome {
  ContextFailure failure = ContextFailure::None;
  std::string error;
  std::unique_ptr<GeneratedContext> context;
};

// Runs `builder` on a new thread with an 8 MiB stack and waits for it.
ContextOutcome build_context_on_large_stack(const ContextBuilder &builder);

} // namespace orlune::app
