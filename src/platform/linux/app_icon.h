// The application icon, drawn in code so no image file has to ship.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace zarn::linux_backend {

// A new list of the icon at each size, small to large, drawn once per
// process; free with g_list_free_full(list, g_object_unref). Null when
// drawing failed. UI thread only.
GList* CreateAppIconList();

// One square rendering of the icon; null when drawing failed.
GdkPixbuf* CreateAppIcon(int size);

}  // namespace zarn::linux_backend
