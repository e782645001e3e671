/*
 * Keeps a bounded list of real paths in memory and mirrors it in a store file. order_ holds the
 * paths by age and paths_ holds the same ones for lookup; both change together under mutex_. load
 * replaces the list from the file, remember adds to it and saves, and allowed resolves a path
 * before looking it up.
 */
#include "picked_files.h"

#include "util/gobject_ptr.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orlune::facilities {

namespace {

constexpr const char *kPathsKey = "paths";

std::string refusal(const std::string &path) {
  return "read_file_base64 refused " + path + ": only a file picked in a file dialog can be read";
}

} // namespace

Result<std::string> real_path(const std::string &path) {
  // c_str() would end at an embedded null, and realpath would then resolve a shorter path than the
  // one given.
  if (path.empty() || path.find('\0') != std::string::npos) {
    return Error{std::strerror(ENOENT)};
  }
  // Given a null buffer, realpath allocates the result with malloc, so it is released with free.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) {
    return Error{std::strerror(errno)};
  }
  return std::string(resolved.get());
}

PickedFiles::PickedFiles(const std::string &app_data_dir)
    : file_(app_data_dir + "/" + std::string(kPickedFilesName), std::nullopt) {}

Result<void> PickedFiles::load() {
  auto read = file_.reload();
  std::lock_guard lock(mutex_);
  // Cleared before the read is checked, so a failed load leaves an empty list and not the previous
  // one.
  order_.clear();
  paths_.clear();
  if (!read) {
    return read;
  }
  auto stored = file_.get(kPathsKey);
  if (!stored || !stored->is_array()) {
    return {};
  }
  for (const auto &entry : *stored) {
    // Only absolute paths as this list writes them; anything else in the file is ignored.
    if (entry.is_string() && g_path_is_absolute(entry.get_ref<const std::string &>().c_str()) &&
        paths_.insert(entry.get<std::string>()).second) {
      order_.push_back(entry.get<std::string>());
    }
  }
  // The set entry goes first, while front() still names the path.
  while (order_.size() > kMaxPickedFiles) {
    paths_.erase(order_.front());
    order_.pop_front();
  }
  return {};
}

Result<void> PickedFiles::remember(const std::vector<std::string> &paths) {
  StoreJson list = StoreJson::array();
  {
    // The lock covers the lists and the copy into `list`; the file is written after it is
    // released, so lookups do not wait for the disk.
    std::lock_guard lock(mutex_);
    for (const auto &path : paths) {
      auto real = real_path(path);
      if (!real) {
        continue;
      }
      if (paths_.insert(real.value()).second) {
        order_.push_back(real.value());
      } else {
        // Picked again: it moves to the end, the last to be forgotten.
        std::erase(order_, real.value());
        order_.push_back(real.value());
      }
    }
    while (order_.size() > kMaxPickedFiles) {
      paths_.erase(order_.front());
      order_.pop_front();
    }
    for (const auto &path : order_) {
      list.push_back(path);
    }
  }
  file_.set(kPathsKey, std::move(list));
  return file_.save();
}

// Expects a path from real_path; one that still contains a symlink or ".." would not match.
bool PickedFiles::contains(const std::string &real) const {
  std::lock_guard lock(mutex_);
  return paths_.contains(real);
}

// Success returns the resolved path, the same one that was looked up, and not the caller's
// spelling.
Result<std::string> PickedFiles::allowed(const std::string &path) const {
  auto real = real_path(path);
  if (real) {
    if (contains(real.value())) {
      return real;
    }
    return Error{refusal(path)};
  }
  // A picked file that has gone since: its folder still resolves to where the file was.
  GCharPtr folder(g_path_get_dirname(path.c_str()));
  GCharPtr name(g_path_get_basename(path.c_str()));
  auto real_folder = real_path(folder.get());
  if (real_folder) {
    // Under the root a plain join would give "//x", which never equals the stored "/x".
    std::string where = real_folder.value() == "/" ? "/" + std::string(name.get())
                                                   : real_folder.value() + "/" + name.get();
    // The system's error is given only for a listed path; any other missing file gets the same
    // refusal as an existing one.
    if (contains(where)) {
      return Error{real.error()};
    }
  }
  return Error{refusal(path)};
}

} // namespace orlune::facilities
