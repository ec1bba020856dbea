#include "windows_app/host_state.h"

#include <utility>

namespace zarn {

void HostResources::RemoveTrayIcon() {
  if (tray != nullptr && tray->IconExists()) {
    tray->RemoveIcon();
  }
  tray.reset();
}

void HostResources::DestroyWindowsAndViews() {
  mini_window.reset();
  separate_mini_view.reset();
  main_view.reset();
  main_window.reset();
}

void HostResources::CloseInstanceMutex() { instance_mutex.reset(); }

void HostResources::Release() {
  RemoveTrayIcon();
  DestroyWindowsAndViews();
  CloseInstanceMutex();
}

void ShowMainWindow(HostResources& resources) {
  if (resources.main_window == nullptr) {
    return;
  }
  resources.main_window->Show();
  if (resources.main_view != nullptr) {
    resources.main_view->SetVisible(true);
  }
}

void HideMainWindow(HostResources& resources) {
  if (resources.main_window == nullptr) {
    return;
  }
  if (resources.main_view != nullptr) {
    resources.main_view->SetVisible(false);
  }
  resources.main_window->Hide();
}

HostState::HostState(EventLoop& loop, System& system, HostStateConfig config,
                     std::unique_ptr<HostResources> resources)
    : loop_(loop),
      system_(system),
      origin_(std::move(config.origin)),
      preferences_path_(std::move(config.preferences_path)),
      resources_(std::move(resources)),
      wanted_gpu_(config.preferences.gpu),
      running_gpu_(config.preferences.gpu),
      updates_(config.preferences.updates) {
  // Later features hook in here: the foreground hook, session
  // notifications on the main window, and the enrolment test.
}

HostState::~HostState() {
  resources_->RemoveTrayIcon();
  // (The foreground hook and the session notifications are removed here
  // once they exist.)
  resources_->DestroyWindowsAndViews();
  // (A pending update record is dropped here once the updater keeps one;
  // its files stay on disk.)
  resources_->CloseInstanceMutex();
}

void HostState::Handle(const HostEvent& event) {
  switch (event.kind) {
    case HostEventKind::kPageReset:
      OnPageReset();
      return;
    case HostEventKind::kRestoreMain:
      OnRestoreMain();
      return;
    case HostEventKind::kCommand:
    case HostEventKind::kForegroundChanged:
    case HostEventKind::kSampleForeground:
    case HostEventKind::kPowerChanged:
    case HostEventKind::kSessionLocked:
    case HostEventKind::kSessionUnlocked:
    case HostEventKind::kUpdateChecked:
    case HostEventKind::kTrayState:
    case HostEventKind::kTrayMenu:
    case HostEventKind::kTaskbarCreated:
      // Not raised yet: the features that raise these bring their handlers.
      return;
  }
}

void HostState::OnPageReset() {
  // A new document starts from a clean host and says "hello" again.
  tray_state_ = TrayState{};
  // (Observed apps, the watch timer and mini mode are cleared here once
  // they exist.)
}

void HostState::OnRestoreMain() {
  // (Mini mode closes first once it exists.)
  ShowMainWindow(*resources_);
  system_.Log("zarn: main window restored");
}

void HostState::OnMainWindowCloseRequested() {
  if (resources_->tray != nullptr && resources_->tray->IconExists()) {
    HideMainWindow(*resources_);
    system_.Log("zarn: main window hidden; still running in the notification area");
    return;
  }
  system_.Log("zarn: main window closed without a notification icon; exiting");
  loop_.Quit();
}

}  // namespace zarn
