// The tray menu, as a model: built from the tray state each time it opens,
// and what a chosen item does given the tray state at the time of choosing.
#pragma once

#include "host_core/ports.h"
#include "windows_app/tray_state.h"

namespace zarn {

enum TrayMenuId : int {
  kOpenWindowItem = 1,
  kPresenceItem = 2,
  kMicItem = 3,
  kCamItem = 4,
  kExitItem = 5,
};

TrayMenu BuildTrayMenu(const TrayState& state);

struct TrayChoice {
  enum class Effect { kNothing, kRestoreMain, kPresence, kMic, kCam, kExit };
  Effect effect = Effect::kNothing;
  // Consent is asked in the main window, so it comes to the front first.
  bool show_main_first = false;
  bool operator==(const TrayChoice&) const = default;
};

// `state` is the tray state now, which the page may have changed while the
// menu was open: an item that is no longer enabled does nothing.
TrayChoice DecideTrayChoice(int id, const TrayState& state);

}  // namespace zarn
