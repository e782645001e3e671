#include "store_file.h"

#include "bounded_json.h"
#include "util/gobject_ptr.h"

#include <glib/gstdio.h>

#include <ctime>

namespace orlune::facilities {

StoreFile::StoreFile(std::string path, std::optional<std::chrono::milliseconds> auto_save,
                     StoreJson defaults)
    : path_(std::move(path)), auto_save_(auto_save), defaults_(std::move(defaults)),
      entries_(defaults_) {}

StoreFile::~StoreFile() {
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
  gchar *raw = nullptr;
  gsize length = 0;
  GErrorSlot error;
  if (g_file_get_contents(path_.c_str(), &raw, &length, error.out()) == FALSE) {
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
  cancel_timer();
  GCharPtr directory(g_path_get_dirname(path_.c_str()));
  if (g_mkdir_with_parents(directory.get(), 0700) != 0) {
    return Error{std::string("cannot create ") + directory.get() + ": " + g_strerror(errno)};
  }
  std::string text = entries_.dump(2, ' ', false, StoreJson::error_handler_t::replace);
  GErrorSlot error;
  if (g_file_set_contents_full(path_.c_str(), text.c_str(), static_cast<gssize>(text.size()),
                               G_FILE_SET_CONTENTS_CONSISTENT, 0600, error.out()) == FALSE) {
    return Error{error.message()};
  }
  return {};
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

void StoreFile::changed() {
  if (!auto_save_) {
    return;
  }
  cancel_timer();
  timer_ = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(auto_save_->count()),
      [](gpointer data) -> gboolean {
        auto *self = static_cast<StoreFile *>(data);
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

std::string resolve_store_path(const std::string &name, const std::string &app_data_dir) {
  if (g_path_is_absolute(name.c_str())) {
    return name;
  }
  GCharPtr joined(g_build_filename(app_data_dir.c_str(), name.c_str(), nullptr));
  return joined.get();
}

} // namespace orlune::facilities
