#include "platform/linux/app_icon.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace zarn::linux_backend {
namespace {

void RoundedSquare(cairo_t* cr, double x, double y, double size, double radius) {
  const double end = x + size;
  const double bottom = y + size;
  cairo_new_sub_path(cr);
  cairo_arc(cr, end - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, end - radius, bottom - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, bottom - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

GdkPixbuf* CreateAppIcon(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  const double s = size;

  // The app's colours: the dark caption, its border, the light text colour,
  // and a violet accent for the "you are here" dot.
  RoundedSquare(cr, 0.5, 0.5, s - 1, s * 0.2);
  cairo_set_source_rgb(cr, 23 / 255.0, 24 / 255.0, 32 / 255.0);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::fmax(1.0, s / 32));
  cairo_set_source_rgb(cr, 45 / 255.0, 44 / 255.0, 53 / 255.0);
  cairo_stroke(cr);

  // A bold "Z" as three strokes.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_width(cr, std::fmax(2.0, s * 0.13));
  cairo_move_to(cr, s * 0.26, s * 0.28);
  cairo_line_to(cr, s * 0.70, s * 0.28);
  cairo_line_to(cr, s * 0.30, s * 0.72);
  cairo_line_to(cr, s * 0.74, s * 0.72);
  cairo_set_source_rgb(cr, 247 / 255.0, 243 / 255.0, 255 / 255.0);
  cairo_stroke(cr);

  cairo_arc(cr, s * 0.78, s * 0.24, std::fmax(1.5, s * 0.09), 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 139 / 255.0, 124 / 255.0, 246 / 255.0);
  cairo_fill(cr);

  cairo_destroy(cr);
  cairo_surface_flush(surface);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
  cairo_surface_destroy(surface);
  return pixbuf;
}

GList* CreateAppIconList() {
  // Drawn once: every window gets the same pixbufs (UI thread only).
  static const std::vector<GdkPixbuf*> drawn = [] {
    std::vector<GdkPixbuf*> icons;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
      GdkPixbuf* pixbuf = CreateAppIcon(size);
      if (pixbuf == nullptr) {
        for (GdkPixbuf* icon : icons) g_object_unref(icon);
        return std::vector<GdkPixbuf*>{};
      }
      icons.push_back(pixbuf);
    }
    return icons;
  }();
  GList* list = nullptr;
  for (GdkPixbuf* icon : drawn) list = g_list_append(list, g_object_ref(icon));
  return list;
}

}  // namespace zarn::linux_backend
