#include "platform/linux/gtk_support.h"

#include <gtk/gtk.h>

namespace zarn::linux_backend {

bool EnsureGtk() {
  // gtk_init_check opens the display; without one it fails every time, so
  // the first answer stands.
  static const bool initialised = gtk_init_check(nullptr, nullptr) != FALSE;
  return initialised;
}

}  // namespace zarn::linux_backend
