// The HTTP facility's cookie jar, kept across runs in a cookies.txt file.
#pragma once

#include "util/gobject_ptr.h"
#include "util/result.h"

#include <libsoup/soup.h>

#include <string>

namespace orlune::facilities {

// Holds one in-memory SoupCookieJar. The cookies that outlive the run (those with an expiry
// date still ahead) are read from `path` at construction and written back shortly after every
// change and at destruction. The file is in the Netscape cookies.txt format SoupCookieJarText
// reads; it is replaced atomically (temporary file and rename) with mode 0600, in a directory
// created with 0700 when missing. SoupCookieJarText itself is not used because it rewrites its
// file in place.
class CookieStore {
public:
  explicit CookieStore(std::string path);
  CookieStore(const CookieStore &) = delete;
  CookieStore &operator=(const CookieStore &) = delete;
  CookieStore(CookieStore &&) = delete;
  CookieStore &operator=(CookieStore &&) = delete;
  ~CookieStore();

  [[nodiscard]] SoupCookieJar *jar() const { return jar_.get(); }
  [[nodiscard]] const std::string &path() const { return path_; }

  // Writes the file now; the error says why it could not be written. Nothing is logged: the
  // shell writes nothing to standard error but its start-failure messages, and a failed save
  // is tried again at the next change and at exit.
  Result<void> save();

private:
  void load();
  void schedule_save();

  std::string path_;
  GObjectPtr<SoupCookieJar> jar_;
  gulong changed_handler_ = 0;
  guint save_source_ = 0;
};

} // namespace orlune::facilities
