// Everything app mode creates, kept together so that a failed start-up and
// the normal exit release it in the same order.
#pragma once

#include <memory>

#include "host_core/ports.h"

namespace zarn {

struct HostResources {
  std::unique_ptr<NamedMutex> instance_mutex;
  std::unique_ptr<Tray> tray;
  std::unique_ptr<Window> main_window;
  std::unique_ptr<Window> mini_window;
  std::unique_ptr<WebView> main_view;
  // Set while the page renders into the mini window; the new-window policy
  // reads it to route the page's window.open("about:blank") into it.
  std::unique_ptr<WebView> separate_mini_view;

  HostResources() = default;
  HostResources(const HostResources&) = delete;
  HostResources& operator=(const HostResources&) = delete;
  ~HostResources() { Release(); }

  // The exit path, split where HostState puts its own steps in between.
  void RemoveTrayIcon();
  void DestroyWindowsAndViews();
  void CloseInstanceMutex();
  void Release();
};

// Main window visible, un-minimised, web view shown, window in front.
void ShowMainWindow(HostResources& resources);
void HideMainWindow(HostResources& resources);

}  // namespace zarn
