/*
 * Both calls hold one mutex, and take() tests and removes in a single erase, so two racing calls
 * cannot both succeed.
 */
#include "save_targets.h"

namespace orlune::facilities {

void SaveTargets::remember(const std::string &path) {
  std::lock_guard lock(mutex_);
  paths_.insert(path);
}

bool SaveTargets::take(const std::string &path) {
  std::lock_guard lock(mutex_);
  return paths_.erase(path) > 0;
}

} // namespace orlune::facilities
