// The notification-area icon. Not built on this back end yet: AddIcon
// reports that the desktop has no place for it, which the host already
// handles (closing the main window then ends the program).
#pragma once

#include "windows_app/ports.h"

namespace zarn::linux_backend {

class NoTray final : public Tray {
 public:
  bool AddIcon() override { return false; }
  void RemoveIcon() override {}
  bool IconExists() const override { return false; }
};

}  // namespace zarn::linux_backend
