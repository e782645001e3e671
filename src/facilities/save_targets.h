// The files the user chose in a save dialog during this run: the only places a page may write
// (save_text_file). Each choice allows one write, so a script that got into the page can write
// nowhere the user did not just name.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace orlune::facilities {

class SaveTargets {
public:
  void remember(const std::string &path);
  // True (and the choice used up) when the user chose `path` and it has not been written yet.
  bool take(const std::string &path);

private:
  std::mutex mutex_;
  std::set<std::string> paths_;
};

} // namespace orlune::facilities
