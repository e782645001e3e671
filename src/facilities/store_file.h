// One key/value file: a JSON object kept in memory, saved with two-space indentation.
#pragma once

#include "util/result.h"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orlune::facilities {

using StoreJson = nlohmann::ordered_json;

class StoreFile {
public:
  // `auto_save`: write the file this long after the last change (each change restarts it).
  StoreFile(std::string path, std::optional<std::chrono::milliseconds> auto_save,
            StoreJson defaults = StoreJson::object());
  StoreFile(const StoreFile &) = delete;
  StoreFile &operator=(const StoreFile &) = delete;
  StoreFile(StoreFile &&) = delete;
  StoreFile &operator=(StoreFile &&) = delete;
  ~StoreFile(); // a pending automatic save is written now

  // Reads the file, after removing the temporary files of saves that never finished. A missing
  // file is an empty store; a file that is not a JSON object (or nests deeper than
  // kMaxJsonDepth) is moved aside (to "<path>.corrupt-<unix time>") so the next save cannot
  // destroy it.
  Result<void> reload();
  // Writes the file atomically, owner-only: into a temporary file beside it
  // (".<name>.tmp-XXXXXX"), flushed to disk, then renamed over it. Temporary files that a
  // killed process left behind are removed by the next reload().
  Result<void> save();

  [[nodiscard]] const std::string &path() const { return path_; }
  [[nodiscard]] const StoreJson &entries() const { return entries_; }
  [[nodiscard]] std::optional<StoreJson> get(const std::string &key) const;
  [[nodiscard]] bool has(const std::string &key) const { return entries_.contains(key); }
  void set(const std::string &key, StoreJson value);
  bool erase(const std::string &key);
  void clear();
  void reset(); // back to the defaults given at opening
  [[nodiscard]] bool save_pending() const { return timer_ != 0; }

private:
  void changed();
  void cancel_timer();

  std::string path_;
  std::optional<std::chrono::milliseconds> auto_save_;
  StoreJson defaults_;
  StoreJson entries_ = StoreJson::object();
  guint timer_ = 0;
};

// The list of files the user picked (picked_files.h), kept in the app data folder; pages cannot
// open it as a store, or a script in the page could add any file to it.
inline constexpr std::string_view kPickedFilesName = "picked-files.json";

// "name" -> "<app data dir>/name". A store path is a name inside the app data folder
// (subfolders allowed): an empty name, an absolute path, a ".." segment, a NUL character or the
// shell's own list of picked files is refused, and the error says which ("an absolute path", ...).
Result<std::string> resolve_store_path(const std::string &name, const std::string &app_data_dir);

} // namespace orlune::facilities
