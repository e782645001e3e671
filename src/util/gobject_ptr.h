// RAII owners for GLib/GObject references used across the shell.
#pragma once

#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <string>
#include <utility>

namespace orlune {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one GObject reference; adopt with GObjectPtr<T>(ptr), share with gref().
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

template <typename T> GObjectPtr<T> adopt_gobject(T *object) { return GObjectPtr<T>(object); }

template <typename T> GObjectPtr<T> ref_gobject(T *object) {
  return GObjectPtr<T>(object ? static_cast<T *>(g_object_ref(object)) : nullptr);
}

struct GFreeDeleter {
  void operator()(gpointer data) const { g_free(data); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError *error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GBytesDeleter {
  void operator()(GBytes *bytes) const { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesDeleter>;

struct GVariantDeleter {
  void operator()(GVariant *variant) const { g_variant_unref(variant); }
};
using GVariantPtr = std::unique_ptr<GVariant, GVariantDeleter>;

// Collects a GError out-parameter: `GErrorSlot err; call(..., err.out()); if (err) ...`.
class GErrorSlot {
public:
  GError **out() { return &error_; }
  explicit operator bool() const { return error_ != nullptr; }
  [[nodiscard]] std::string message() const { return error_ ? error_->message : std::string{}; }
  [[nodiscard]] const GError *get() const { return error_; }
  GErrorSlot() = default;
  GErrorSlot(const GErrorSlot &) = delete;
  GErrorSlot &operator=(const GErrorSlot &) = delete;
  GErrorSlot(GErrorSlot &&) = delete;
  GErrorSlot &operator=(GErrorSlot &&) = delete;
  ~GErrorSlot() {
    if (error_ != nullptr) {
      g_error_free(error_);
    }
  }

private:
  GError *error_ = nullptr;
};

} // namespace orlune
