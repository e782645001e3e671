// The files the user chose in a file dialog: the only files a page may read (read_file_base64).
// A script that got into the page can then read nothing the user did not hand over. The list
// is kept by real path in a file of the app data folder, owner-only and written atomically, so
// the attachments of earlier chats can still be read after a restart.
#pragma once

#include "store_file.h"
#include "util/result.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orlune::facilities {

// The most paths the list keeps; past it the earliest picks are forgotten.
inline constexpr size_t kMaxPickedFiles = 10000;

// The real path of `path` (symlinks, "." and ".." resolved), or the system's error text.
Result<std::string> real_path(const std::string &path);

class PickedFiles {
public:
  explicit PickedFiles(const std::string &app_data_dir);

  // Reads the list from its file; a missing file is an empty list, a corrupt one is moved aside.
  Result<void> load();

  // Remembers each path by its real path and saves the list; a path that does not resolve is
  // skipped. Main thread only.
  Result<void> remember(const std::vector<std::string> &paths);

  // The real path to read for `path`, when it is a file the user picked. A picked file that is
  // gone gives the system's error; any other path is refused with a message that names it.
  // Safe from any thread.
  [[nodiscard]] Result<std::string> allowed(const std::string &path) const;

  [[nodiscard]] const std::string &file_path() const { return file_.path(); }

private:
  [[nodiscard]] bool contains(const std::string &real) const;

  StoreFile file_;
  mutable std::mutex mutex_;
  std::deque<std::string> order_; // earliest pick first
  std::set<std::string> paths_;
};

} // namespace orlune::facilities
