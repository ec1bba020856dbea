// When a "mini" request opens mini mode.
#pragma once

#include <optional>

#include "host_core/ports.h"

namespace zarn {

struct MiniRequest {
  bool manual = false;
  NativeWindow foreground = 0;  // 0: nothing in front
  NativeWindow root_owner = 0;  // of the foreground window
  NativeWindow main_window = 0;
  NativeWindow mini_window = 0;
  bool mini_open = false;
  bool session_locked = false;
  bool main_window_activated = false;
  std::optional<bool> foreground_flag;  // nullopt: unknown
};

// Another application is in front: a window exists in front, it is not the
// main window, and it is owned by neither of the host's windows.
bool AnotherApplicationInFront(const MiniRequest& request);

// An automatic request (the page noticed the user leaving) only counts when
// the user has been in the main window since the last mini mode and the host
// last saw another application in front; a manual one needs no reason.
bool AcceptMiniRequest(const MiniRequest& request);

}  // namespace zarn
