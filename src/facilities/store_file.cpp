/*
 * Keeps the entries of one JSON file in memory and decides when they reach the disk. The
 * constructor only copies the defaults; reload() has to run before the file's content is seen.
 * Changes go through changed(), which restarts a one-shot timer on GLib's default main context,
 * and the timer, a direct save() or the destructor then writes the whole object. Nothing here
 * locks, so calls belong on the thread that runs that main loop. resolve_store_path() is separate
 * and turns a caller's name into a path.
 */
#include "store_file.h"

#include "util/bounded_json.h"
#include "util/gobject_ptr.h"

#include "util/unique_fd.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string_view>
#include <vector>

namespace orlune::facilities {

namespace {

// Every temporary file of a save of "<dir>/<name>" is "<dir>/.<name>.tmp-" and six characters.
constexpr std::string_view kTempInfix = ".tmp-";
constexpr size_t kTempRandomLength = 6;

// "/data/prefs.json" gives ".prefs.json.tmp-". Saving and cleaning up both build on this prefix,
// so they agree on the form.
std::string temp_name_prefix(const std::string &path) {
  GCharPtr base(g_path_get_basename(path.c_str()));
  return "." + std::string(base.get()) + std::string(kTempInfix);
}

std::string system_error(const std::string &what, int code) {
  return what + ": " + g_strerror(code);
}

Result<void> write_atomically(const std::string &path, const std::string &text) {
  GCharPtr directory(g_path_get_dirname(path.c_str()));
  // The temporary file sits in the target's own directory because a rename cannot replace a file
  // across file systems.
  std::string temp = std::string(directory.get()) + "/" + temp_name_prefix(path) +
                     std::string(kTempRandomLength, 'X');
  // The X characters are overwritten in place, so from here on temp holds the real name.
  UniqueFd fd(g_mkstemp_full(temp.data(), O_WRONLY | O_CLOEXEC, 0600));
  if (!fd) {
    return Error{system_error("cannot create a temporary file beside " + path, errno)};
  }
  auto fail = [&temp](const std::string &what) {
    // Read before g_unlink(), which may change errno.
    int code = errno;
    g_unlink(temp.c_str());
    return Error{system_error(what, code)};
  };
  size_t written = 0;
  // write() may take only part of the data, so the loop goes on from where it stopped; a call
  // interrupted by a signal is repeated.
  while (written < text.size()) {
    ssize_t wrote = ::write(fd.get(), text.data() + written, text.size() - written);
    if (wrote < 0) {
      if (errno == EINTR) {
        continue;
      }
      return fail("cannot write " + temp);
    }
    written += static_cast<size_t>(wrote);
  }
  // On disk before the rename, so a crash leaves the old file or the new one, never a torn one.
  if (::fsync(fd.get()) != 0) {
    return fail("cannot flush " + temp);
  }
  fd.reset();
  if (g_rename(temp.c_str(), path.c_str()) != 0) {
    return fail("cannot replace " + path);
  }
  return {};
}

// Removes what an interrupted save of `path` left beside it. Only names of the exact form this
// file's saves use are touched; the store's own file and any other file stay.
void remove_leftover_temporaries(const std::string &path) {
  GCharPtr directory(g_path_get_dirname(path.c_str()));
  GDirPtr entries(g_dir_open(directory.get(), 0, nullptr));
  if (!entries) {
    return;
  }
  std::string prefix = temp_name_prefix(path);
  // Names are collected first and deleted after the scan, so the directory does not change while
  // it is being read.
  std::vector<std::string> leftovers;
  while (const char *entry = g_dir_read_name(entries.get())) {
    std::string_view name(entry);
    // For "prefs.json" this matches ".prefs.json.tmp-aB3x9Z" but not ".prefs.json.tmp-old", whose
    // ending is too short.
    if (name.size() == prefix.size() + kTempRandomLength && name.starts_with(prefix) &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                    [](char c) { return g_ascii_isalnum(c) != FALSE; })) {
      leftovers.emplace_back(name);
    }
  }
  for (const auto &name : leftovers) {
    GCharPtr leftover(g_build_filename(directory.get(), name.c_str(), nullptr));
    g_unlink(leftover.get());
  }
}

} // namespace

// entries_ copies the member defaults_, not the parameter that was moved from. This relies on
// defaults_ being declared before entries_.
StoreFile::StoreFile(std::string path, std::optional<std::chrono::milliseconds> auto_save,
                     StoreJson defaults)
    : path_(std::move(path)), auto_save_(auto_save), defaults_(std::move(defaults)),
      entries_(defaults_) {}

StoreFile::~StoreFile() {
  // Only a running timer leads to a write here. Without automatic saving, changes that were not
  // saved explicitly end with the object.
  if (timer_ != 0) {
    cancel_timer();
    try {
      (void)save();
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw; the data stays in
                    // memory only
    }
  }
}

Result<void> StoreFile::reload() {
  remove_leftover_temporaries(path_);
  gchar *raw = nullptr;
  gsize length = 0;
  GErrorSlot error;
  if (g_file_get_contents(path_.c_str(), &raw, &length, error.out()) == FALSE) {
    // Only a missing file counts as a fresh store; other read errors are returned and leave the
    // entries alone.
    if (g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      entries_ = defaults_;
      return {};
    }
    return Error{error.message()};
  }
  GCharPtr text(raw);
  auto parsed = parse_bounded_json<StoreJson>(std::string_view(text.get(), length));
  if (!parsed || !parsed.value().is_object()) {
    std::string aside = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
    if (g_rename(path_.c_str(), aside.c_str()) != 0) {
      return Error{"the store file " + path_ +
                   " is not a JSON object and could not be moved aside"};
    }
    entries_ = defaults_;
    return {};
  }
  entries_ = std::move(parsed).value();
  return {};
}

Result<void> StoreFile::save() {
  // This write covers whatever the timer was waiting to save.
  cancel_timer();
  GCharPtr directory(g_path_get_dirname(path_.c_str()));
  if (g_mkdir_with_parents(directory.get(), 0700) != 0) {
    return Error{std::string("cannot create ") + directory.get() + ": " + g_strerror(errno)};
  }
  // The replace handler swaps invalid UTF-8 for a replacement character, where the default one
  // would throw.
  std::string text = entries_.dump(2, ' ', false, StoreJson::error_handler_t::replace);
  return write_atomically(path_, text);
}

std::optional<StoreJson> StoreFile::get(const std::string &key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    return std::nullopt;
  }
  return *it;
}

void StoreFile::set(const std::string &key, StoreJson value) {
  entries_[key] = std::move(value);
  changed();
}

// Restarts the timer only if something was removed, so deleting an unknown key causes no write.
bool StoreFile::erase(const std::string &key) {
  bool existed = entries_.erase(key) > 0;
  if (existed) {
    changed();
  }
  return existed;
}

void StoreFile::clear() {
  entries_ = StoreJson::object();
  changed();
}

void StoreFile::reset() {
  entries_ = defaults_;
  changed();
}

// With a wait of 100 ms, changes at 0 and 60 ms lead to one write at about 160 ms. The callback
// holds a plain pointer to this object, which is why the destructor cancels the timer.
void StoreFile::changed() {
  if (!auto_save_) {
    return;
  }
  cancel_timer();
  timer_ = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(auto_save_->count()),
      [](gpointer data) -> gboolean {
        auto *self = static_cast<StoreFile *>(data);
        // Cleared before save(), whose cancel_timer() would otherwise remove the source that is
        // just running; the return value ends it instead.
        self->timer_ = 0;
        (void)self->save();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void StoreFile::cancel_timer() {
  if (timer_ != 0) {
    g_source_remove(timer_);
    timer_ = 0;
  }
}

Result<std::string> resolve_store_path(const std::string &name, const std::string &app_data_dir) {
  // Checked first, because the C string functions below would stop at the NUL and judge only part
  // of the name.
  if (name.find('\0') != std::string::npos) {
    return Error{"a name with a NUL character"};
  }
  if (g_path_is_absolute(name.c_str()) != FALSE) {
    return Error{"an absolute path"};
  }
  // One spelling per file ("./a//b" is "a/b"), so each file has one open store.
  std::string path = app_data_dir;
  bool named = false;
  // "a//b" yields the segments "a", "" and "b" and so the path "<dir>/a/b". Without a further
  // slash, end is the length of the name, and start then moves past it to stop the loop.
  for (size_t start = 0; start <= name.size();) {
    size_t end = std::min(name.find('/', start), name.size());
    std::string_view segment = std::string_view(name).substr(start, end - start);
    if (segment == "..") {
      return Error{"a path with a \"..\" segment"};
    }
    if (!segment.empty() && segment != ".") {
      path.append("/").append(segment);
      named = true;
    }
    start = end + 1;
  }
  // Reached by "", "." and "./", which would otherwise name the folder itself.
  if (!named) {
    return Error{"an empty name"};
  }
  // Compared after the segments are joined, so "./picked-files.json" is refused as well.
  if (path == app_data_dir + "/" + std::string(kPickedFilesName)) {
    return Error{"a file the shell keeps for itself"};
  }
  return path;
}

} // namespace orlune::facilities
