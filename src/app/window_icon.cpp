/*
 * Draws the default window icon with Cairo on a memory surface and returns it as a pixbuf that the
 * caller owns.
 */
#include "window_icon.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <numbers>

namespace orlune::app {

GdkPixbuf *create_default_window_icon() {
  constexpr int kSize = 32;
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  cairo_t *cr = cairo_create(surface);
  // The brand mark: a green disc with a white sunrise arc.
  cairo_set_source_rgba(cr, 38 / 255.0, 208 / 255.0, 124 / 255.0, 1.0);
  // The radius is 16 - 1 = 15, which leaves a one-pixel margin for the smooth edge.
  cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 2.0 - 1, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_set_line_width(cr, 3);
  // Cairo's y axis points down, so the angles from pi to 2 pi trace the upper half of the circle.
  cairo_arc(cr, kSize / 2.0, kSize * 0.62, kSize * 0.25, std::numbers::pi, 2 * std::numbers::pi);
  cairo_stroke(cr);
  cairo_move_to(cr, kSize * 0.2, kSize * 0.72);
  cairo_line_to(cr, kSize * 0.8, kSize * 0.72);
  cairo_stroke(cr);
  cairo_destroy(cr);
  // The pixbuf holds its own copy of the pixels, so the surface can be destroyed next.
  GdkPixbuf *pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, kSize, kSize);
  cairo_surface_destroy(surface);
  return pixbuf;
}

} // namespace orlune::app
