// What the foreground window means to the host: whether one of its own
// windows is in front, and which observed activity, if any, is.
#pragma once

#include <optional>
#include <span>

#include "host_core/ports.h"
#include "windows_app/activity_catalog.h"

namespace zarn {

struct ForegroundReading {
  // The main window or a window it owns is in front.
  bool main_in_front = false;
  // A shell surface (menu, taskbar, panel): no activity, flag untouched.
  bool excluded = false;
  // A window of this process is in front.
  bool own = false;
  std::optional<std::uint32_t> process_id;
};

// Reads the facts of `window` (not 0) against the host's two windows.
ForegroundReading ReadForeground(System& system, NativeWindow window, NativeWindow main_window,
                                 NativeWindow mini_window);

// The observed activity of another process's window; reads the process's
// image only when there is something to look for. Every failure is none.
std::optional<Activity> ObservedActivity(System& system, const ForegroundReading& reading,
                                         std::span<const Activity> observed);

}  // namespace zarn
