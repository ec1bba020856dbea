// The application icon, drawn in code so no image file has to ship.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace zarn::linux_backend {

// A new list of new pixbufs, small to large; free with
// g_list_free_full(list, g_object_unref). Null when drawing failed.
GList* CreateAppIconList();

// One square rendering of the icon; null when drawing failed.
GdkPixbuf* CreateAppIcon(int size);

}  // namespace zarn::linux_backend
