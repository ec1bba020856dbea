#include "windows_app/host_resources.h"

namespace zarn {

void HostResources::RemoveTrayIcon() {
  if (tray != nullptr && tray->IconExists()) {
    tray->RemoveIcon();
  }
  tray.reset();
}

void HostResources::DestroyWindowsAndViews() {
  // Views before the windows that hold them.
  separate_mini_view.reset();
  main_view.reset();
  mini_window.reset();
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

}  // namespace zarn
