// HostState: the one state record of app mode. It owns the windows, web
// views and tray icon, is touched only on the UI thread, and handles every
// HostEvent in arrival order. Each host feature keeps its state in a small
// controller of its own that HostState owns and forwards to.
#pragma once

#include <memory>
#include <string>

#include "host_core/host_event.h"
#include "host_core/ports.h"
#include "windows_app/bridge_codec.h"
#include "windows_app/foreground_controller.h"
#include "windows_app/host_resources.h"
#include "windows_app/mini_controller.h"
#include "windows_app/page_channel.h"
#include "windows_app/provider_url.h"
#include "windows_app/tray_controller.h"
#include "windows_preferences/preferences.h"
#include "windows_update/update_controller.h"

namespace zarn {

struct HostStateConfig {
  std::string origin;
  std::string preferences_path;
  LocalOptions preferences;
  ProviderHosts providers;
};

class HostState {
 public:
  HostState(Platform& platform, EventLoop& loop, UpdateController& updates, HostStateConfig config,
            std::unique_ptr<HostResources> resources);
  HostState(const HostState&) = delete;
  HostState& operator=(const HostState&) = delete;
  // The exit path's teardown.
  ~HostState();

  void Handle(const HostEvent& event);
  // The main window's close button or Alt+F4.
  void OnMainWindowCloseRequested();
  // The mini window's close request: hidden, never destroyed.
  void OnMiniWindowCloseRequested();

  const std::string& origin() const { return origin_; }
  bool wanted_gpu() const { return wanted_gpu_; }
  bool running_gpu() const { return running_gpu_; }
  bool updates() const { return updates_; }
  const std::string& preferences_path() const { return preferences_path_; }
  HostResources& resources() { return *resources_; }
  const TrayController& tray() const { return tray_; }
  const MiniController& mini() const { return mini_; }
  const ForegroundController& foreground() const { return foreground_; }

 private:
  // Bridge and Commands.
  void OnCommand(const std::string& text);
  void OnHello();
  void OnPreferences(const LocalOptions& wanted);
  void OnApplyUpdate();
  void OnPageReset();
  void SendPreferences();
  void SendPower();

  EventLoop& loop_;
  System& system_;
  UpdateController& update_controller_;
  const std::string origin_;
  const std::string preferences_path_;
  const ProviderHosts providers_;
  std::unique_ptr<HostResources> resources_;

  // Preferences: the wanted value changes on a saved "gpu" Command; the
  // running value is what this process's web view was created with.
  bool wanted_gpu_;
  const bool running_gpu_;
  bool updates_;

  PageChannel page_;
  MiniController mini_;
  ForegroundController foreground_;
  TrayController tray_;
};

}  // namespace zarn
