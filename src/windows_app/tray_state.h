// What the page last told the host about itself, for the tray menu.
#pragma once

namespace zarn {

struct TrayState {
  bool ready = false;
  bool available = false;
  bool mic_on = false;
  bool cam_on = false;
  bool need_consent = false;
  bool mic_enabled = false;
  bool cam_enabled = false;
  // Until the page says otherwise the menu is in Russian.
  bool russian = true;
  bool operator==(const TrayState&) const = default;
};

}  // namespace zarn
