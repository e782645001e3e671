// RAII owners for GLib/GObject references used across the shell.
#pragma once

#include <gio/gio.h>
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

// The deleter table for GLib types that are not GObjects: one entry per type, naming the
// function that frees (or unreferences) it. GUniquePtr<T> owns one such value.
template <typename T> struct GDeleter;

template <auto Free> struct GFreeWith {
  template <typename T> void operator()(T *value) const { Free(value); }
};

template <> struct GDeleter<gchar> : GFreeWith<g_free> {};
template <> struct GDeleter<GError> : GFreeWith<g_error_free> {};
template <> struct GDeleter<GBytes> : GFreeWith<g_bytes_unref> {};
template <> struct GDeleter<GVariant> : GFreeWith<g_variant_unref> {};
template <> struct GDeleter<GUri> : GFreeWith<g_uri_unref> {};
template <> struct GDeleter<GDir> : GFreeWith<g_dir_close> {};

template <typename T> using GUniquePtr = std::unique_ptr<T, GDeleter<T>>;

using GCharPtr = GUniquePtr<gchar>;
using GErrorPtr = GUniquePtr<GError>;
using GBytesPtr = GUniquePtr<GBytes>;
using GVariantPtr = GUniquePtr<GVariant>;
using GUriPtr = GUniquePtr<GUri>;
using GDirPtr = GUniquePtr<GDir>;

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
