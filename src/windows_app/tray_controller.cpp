#include "windows_app/tray_controller.h"

#include "windows_app/bridge.h"
#include "windows_app/bridge_codec.h"
#include "windows_app/tray_menu.h"

namespace zarn {

void TrayController::OnTrayState(const std::string& text) {
  // Nothing is redrawn: the menu is built fresh each time it opens.
  if (const std::optional<TrayState> state = DecodeTrayState(text)) state_ = *state;
}

void TrayController::ShowMenu() {
  if (resources_.tray == nullptr) return;
  EventLoop& loop = loop_;
  const Status shown = resources_.tray->ShowMenu(
      BuildTrayMenu(state_), [&loop](int id) { loop.Post(TrayMenuChoice{.item = id}); });
  if (!shown.ok()) system_.Log("zarn: the tray menu could not be shown: " + shown.error());
}

void TrayController::OnMenuChoice(int id) {
  using Effect = TrayChoice::Effect;
  const TrayChoice choice = DecideTrayChoice(id, state_);
  if (choice.show_main_first) ShowMainWindow(resources_);
  switch (choice.effect) {
    case Effect::kNothing:
      return;
    case Effect::kRestoreMain:
      mini_.Close(true);
      return;
    case Effect::kPresence:
      page_.Action(kPresenceAction);
      return;
    case Effect::kMic:
      page_.Action(kMicAction);
      return;
    case Effect::kCam:
      page_.Action(kCamAction);
      return;
    case Effect::kExit:
      system_.Log("zarn: exit chosen in the tray menu");
      loop_.Quit();
      return;
  }
}

void TrayController::OnTaskbarCreated() {
  if (resources_.tray == nullptr) return;
  if (resources_.tray->AddIcon()) {
    system_.Log("zarn: the notification icon is back");
    return;
  }
  // Without the icon a hidden main window could not be brought back.
  system_.Log("zarn: the notification icon could not be added again; showing the main window");
  ShowMainWindow(resources_);
}

}  // namespace zarn
