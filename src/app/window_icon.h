#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace orlune::app {

// The 32 × 32 default window icon, drawn from code so no file is read at start.
GdkPixbuf *create_default_window_icon();

} // namespace orlune::app
