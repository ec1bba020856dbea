// Small helpers shared by the GTK/WebKit pieces of the linux back end.
#pragma once

namespace zarn::linux_backend {

// Initialises GTK once, on the UI thread; false when there is no display.
bool EnsureGtk();

}  // namespace zarn::linux_backend
