// HostState: the one state record of app mode. It owns the windows, web
// views and tray icon, is touched only on the UI thread, and handles every
// HostEvent in arrival order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_core/host_event.h"
#include "host_core/ports.h"
#include "windows_app/activity_catalog.h"
#include "windows_app/bridge_codec.h"
#include "windows_app/provider_url.h"
#include "windows_app/tray_state.h"
#include "windows_preferences/preferences.h"
#include "windows_update/update_controller.h"

namespace zarn {

// How often "watchFocus" samples the foreground window.
inline constexpr std::chrono::milliseconds kWatchPeriod{250};
// The separate mini view's background until the page paints.
inline constexpr Rgba kSeparateMiniBackground{20, 20, 20, 255};

// Everything app mode creates, kept together so that a failed start-up and
// the normal exit release it in the same order.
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
  const TrayState& tray_state() const { return tray_state_; }
  bool wanted_gpu() const { return wanted_gpu_; }
  bool running_gpu() const { return running_gpu_; }
  bool updates() const { return updates_; }
  bool mini_open() const { return mini_open_; }
  bool session_locked() const { return session_locked_; }
  std::optional<bool> foreground_flag() const { return foreground_flag_; }
  bool main_window_activated() const { return main_window_activated_; }
  const std::vector<Activity>& observed_apps() const { return observed_; }
  const std::string& preferences_path() const { return preferences_path_; }
  HostResources& resources() { return *resources_; }

 private:
  // Bridge and Commands.
  void OnCommand(const std::string& text);
  void OnHello();
  void OnObserve(const Observe& observe);
  void OnWatchFocus(bool enabled);
  void OnPreferences(const LocalOptions& wanted);
  void OnApplyUpdate();
  void OnPageReset();
  void DispatchEvent(std::string_view name, const std::string& json);
  void DispatchAction(std::string_view action);
  void SendPreferences();
  void SendPower();

  // Tray.
  void OnTrayState(const std::string& text);
  void OnTrayMenu();
  void OnTrayMenuChoice(int id);
  void OnTaskbarCreated();

  // Mini mode.
  void OpenMini(const Mini& request);
  void CloseMini(bool returning);
  void DragMini();

  // Foreground and system signals.
  void Evaluate(NativeWindow window);
  void SampleForeground();
  void ReportActivity(std::optional<Activity> activity);
  void StopWatchTimer();
  void OnSessionLocked();
  void OnSessionUnlocked();
  NativeWindow MainHandle() const;
  NativeWindow MiniHandle() const;

  Platform& platform_;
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

  // Page-supplied state, cleared on every page reset.
  TrayState tray_state_;
  std::vector<Activity> observed_;
  std::optional<TimerId> watch_timer_;

  // Mini mode.
  bool mini_open_ = false;
  // The user was in the main window since mini mode last opened (or the
  // page last reset): an automatic mini request needs it.
  bool main_window_activated_ = false;

  // Foreground: nullopt is "unknown" (no evaluation since the page reset).
  std::optional<bool> foreground_flag_;
  std::optional<NativeWindow> last_evaluated_;
  std::optional<Activity> reported_activity_;

  bool session_locked_ = false;
};

}  // namespace zarn
