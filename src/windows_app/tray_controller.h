// The tray state the page reports, the tray menu and the notification icon.
#pragma once

#include <string>

#include "host_core/ports.h"
#include "windows_app/host_resources.h"
#include "windows_app/mini_controller.h"
#include "windows_app/page_channel.h"
#include "windows_app/tray_state.h"

namespace zarn {

class TrayController {
 public:
  TrayController(EventLoop& loop, System& system, HostResources& resources, PageChannel& page,
                 MiniController& mini)
      : loop_(loop), system_(system), resources_(resources), page_(page), mini_(mini) {}

  void OnTrayState(const std::string& text);
  void ShowMenu();
  void OnMenuChoice(int id);
  // The notification area came back: the icon is added again.
  void OnTaskbarCreated();
  // A new document starts from the initial tray state.
  void Reset() { state_ = TrayState{}; }

  const TrayState& state() const { return state_; }

 private:
  EventLoop& loop_;
  System& system_;
  HostResources& resources_;
  PageChannel& page_;
  MiniController& mini_;
  TrayState state_;
};

}  // namespace zarn
