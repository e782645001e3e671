// Heap data handed to GLib callbacks: ownership goes to GLib as a plain pointer and comes back
// as a unique_ptr in the callback or destroy notify that ends it.
#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace orlune {

template <typename T, typename... Args> gpointer into_closure(Args &&...args) {
  return std::make_unique<T>(T{std::forward<Args>(args)...}).release();
}

template <typename T> std::unique_ptr<T> from_closure(gpointer data) {
  return std::unique_ptr<T>(static_cast<T *>(data));
}

// A GDestroyNotify for data made by into_closure<T>.
template <typename T> void free_closure(gpointer data) { from_closure<T>(data); }

// A GClosureNotify for signal handlers' data made by into_closure<T>.
template <typename T> void free_closure_notify(gpointer data, GClosure * /*closure*/) {
  from_closure<T>(data);
}

} // namespace orlune
