// HostState: the one state record of app mode. It owns the windows, web
// views and tray icon, is touched only on the UI thread, and handles every
// HostEvent in arrival order.
#pragma once

#include <memory>
#include <string>

#include "windows_app/host_event.h"
#include "windows_app/ports.h"
#include "windows_app/tray_state.h"
#include "windows_preferences/preferences.h"

namespace zarn {

// Everything app mode creates, kept together so that a failed start-up and
// the normal exit release it in the same order.
struct HostResources {
  std::unique_ptr<NamedMutex> instance_mutex;
  std::unique_ptr<Tray> tray;
  std::unique_ptr<Window> main_window;
  std::unique_ptr<Window> mini_window;
  std::unique_ptr<WebView> main_view;
  std::unique_ptr<WebView> separate_mini_view;  // set while the page renders into the mini window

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

struct HostStateConfig {
  std::string origin;
  std::string preferences_path;
  LocalOptions preferences;
};

class HostState {
 public:
  HostState(EventLoop& loop, System& system, HostStateConfig config,
            std::unique_ptr<HostResources> resources);
  HostState(const HostState&) = delete;
  HostState& operator=(const HostState&) = delete;
  // The exit path's teardown.
  ~HostState();

  void Handle(const HostEvent& event);
  // The main window's close button or Alt+F4.
  void OnMainWindowCloseRequested();

  const std::string& origin() const { return origin_; }
  const TrayState& tray_state() const { return tray_state_; }
  bool wanted_gpu() const { return wanted_gpu_; }
  bool running_gpu() const { return running_gpu_; }
  bool updates() const { return updates_; }
  const std::string& preferences_path() const { return preferences_path_; }
  HostResources& resources() { return *resources_; }

 private:
  void OnPageReset();
  void OnRestoreMain();

  EventLoop& loop_;
  System& system_;
  const std::string origin_;
  const std::string preferences_path_;
  std::unique_ptr<HostResources> resources_;

  // Preferences: the wanted value changes on a saved "gpu" Command; the
  // running value is what this process's web view was created with.
  bool wanted_gpu_;
  const bool running_gpu_;
  bool updates_;

  // Page-supplied state, cleared on every page reset.
  TrayState tray_state_;
};

}  // namespace zarn
