// HostState: the tray state, the tray menu and the notification icon.
#include "windows_app/bridge.h"
#include "windows_app/host_state.h"
#include "windows_app/tray_menu.h"

namespace zarn {

void HostState::OnTrayState(const std::string& text) {
  // Nothing is redrawn: the menu is built fresh each time it opens.
  if (const std::optional<TrayState> state = DecodeTrayState(text)) tray_state_ = *state;
}

void HostState::OnTrayMenu() {
  if (resources_->tray == nullptr) return;
  EventLoop& loop = loop_;
  const Status shown = resources_->tray->ShowMenu(BuildTrayMenu(tray_state_), [&loop](int id) {
    HostEvent event = EventOf(HostEventKind::kTrayMenuChoice);
    event.menu_item = id;
    loop.Post(std::move(event));
  });
  if (!shown.ok()) system_.Log("zarn: the tray menu could not be shown: " + shown.error());
}

void HostState::OnTrayMenuChoice(int id) {
  using Effect = TrayChoice::Effect;
  const TrayChoice choice = DecideTrayChoice(id, tray_state_);
  if (choice.show_main_first) ShowMainWindow(*resources_);
  switch (choice.effect) {
    case Effect::kNothing:
      return;
    case Effect::kRestoreMain:
      CloseMini(true);
      return;
    case Effect::kPresence:
      DispatchAction(kPresenceAction);
      return;
    case Effect::kMic:
      DispatchAction(kMicAction);
      return;
    case Effect::kCam:
      DispatchAction(kCamAction);
      return;
    case Effect::kExit:
      system_.Log("zarn: exit chosen in the tray menu");
      loop_.Quit();
      return;
  }
}

void HostState::OnTaskbarCreated() {
  if (resources_->tray == nullptr) return;
  if (resources_->tray->AddIcon()) {
    system_.Log("zarn: the notification icon is back");
    return;
  }
  // Without the icon a hidden main window could not be brought back.
  system_.Log("zarn: the notification icon could not be added again; showing the main window");
  ShowMainWindow(*resources_);
}

}  // namespace zarn
