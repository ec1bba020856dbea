#include "windows_app/host_state.h"

#include <type_traits>
#include <utility>

#include "host_core/host_version.h"
#include "host_core/origin.h"
#include "windows_app/bridge.h"
#include "windows_app/web_policy.h"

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

HostState::HostState(Platform& platform, EventLoop& loop, UpdateController& updates,
                     HostStateConfig config, std::unique_ptr<HostResources> resources)
    : platform_(platform),
      loop_(loop),
      system_(platform.system()),
      update_controller_(updates),
      origin_(std::move(config.origin)),
      preferences_path_(std::move(config.preferences_path)),
      providers_(std::move(config.providers)),
      resources_(std::move(resources)),
      wanted_gpu_(config.preferences.gpu),
      running_gpu_(config.preferences.gpu),
      updates_(config.preferences.updates) {
  // Update-check workers post their results to this loop.
  update_controller_.AttachEventLoop(&loop);
  // The sources below only post; what they report is handled in the loop.
  if (Status watching = system_.WatchForeground([&loop](NativeWindow window) {
        loop.Post(WindowEvent(HostEventKind::kForegroundChanged, window));
      });
      !watching.ok()) {
    system_.Log("zarn: no foreground notifications: " + watching.error());
  }
  if (Status watching = system_.WatchSessionLock([&loop](bool locked) {
        loop.Post(
            EventOf(locked ? HostEventKind::kSessionLocked : HostEventKind::kSessionUnlocked));
      });
      !watching.ok()) {
    system_.Log("zarn: no session lock notifications: " + watching.error());
  }
  if (Status watching =
          system_.WatchPower([&loop] { loop.Post(EventOf(HostEventKind::kPowerChanged)); });
      !watching.ok()) {
    system_.Log("zarn: no power notifications: " + watching.error());
  }
  if (resources_->main_window != nullptr) {
    // The host's own activation changes what is in front.
    resources_->main_window->SetActivationHandler(
        [&loop] { loop.Post(EventOf(HostEventKind::kSampleForeground)); });
  }
  if (resources_->main_view != nullptr) {
    const std::string origin = origin_;
    resources_->main_view->SetWebMessageHandler([&loop, origin](const WebMessage& message) {
      if (std::optional<HostEvent> event = TakeWebMessage(message, origin)) {
        loop.Post(std::move(*event));
      }
    });
  }
}

HostState::~HostState() {
  resources_->RemoveTrayIcon();
  StopWatchTimer();
  system_.StopWatchingForeground();
  system_.StopWatchingSessionLock();
  system_.StopWatchingPower();
  // Stops a running check; nothing is posted to the loop after this.
  update_controller_.AttachEventLoop(nullptr);
  resources_->DestroyWindowsAndViews();
  // Its files stay on disk for the updater's sweep.
  update_controller_.DropPending();
  resources_->CloseInstanceMutex();
}

void HostState::Handle(const HostEvent& event) {
  switch (event.kind) {
    case HostEventKind::kCommand:
      OnCommand(event.text);
      return;
    case HostEventKind::kForegroundChanged:
      Evaluate(event.window);
      return;
    case HostEventKind::kSampleForeground:
      SampleForeground();
      return;
    case HostEventKind::kPowerChanged:
      SendPower();
      return;
    case HostEventKind::kSessionLocked:
      OnSessionLocked();
      return;
    case HostEventKind::kSessionUnlocked:
      OnSessionUnlocked();
      return;
    case HostEventKind::kUpdateChecked:
      update_controller_.OnUpdateChecked(event.update, updates_);
      SendPreferences();
      return;
    case HostEventKind::kTrayState:
      OnTrayState(event.text);
      return;
    case HostEventKind::kPageReset:
      OnPageReset();
      return;
    case HostEventKind::kRestoreMain:
      CloseMini(true);
      system_.Log("zarn: main window restored");
      return;
    case HostEventKind::kTrayMenu:
      OnTrayMenu();
      return;
    case HostEventKind::kTaskbarCreated:
      OnTaskbarCreated();
      return;
    case HostEventKind::kTrayMenuChoice:
      OnTrayMenuChoice(event.menu_item);
      return;
  }
}

// ------------------------------------------------------------- Commands

void HostState::OnCommand(const std::string& text) {
  std::optional<Command> command = DecodeCommand(text);
  if (!command.has_value() || resources_->main_view == nullptr) return;
  // A Command that arrives while a foreign document is shown (a navigation
  // under way) is not the page's.
  const std::optional<std::string> source = resources_->main_view->CurrentSource();
  if (!source.has_value() || !IsOnOrigin(*source, origin_)) return;

  std::visit(
      [this](auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, zarn::Hello>) {
          OnHello();
        } else if constexpr (std::is_same_v<T, zarn::Mini>) {
          OpenMini(c);
        } else if constexpr (std::is_same_v<T, zarn::DragMini>) {
          DragMini();
        } else if constexpr (std::is_same_v<T, zarn::CloseMini>) {
          CloseMini(c.returning);
        } else if constexpr (std::is_same_v<T, zarn::Observe>) {
          OnObserve(c);
        } else if constexpr (std::is_same_v<T, zarn::WatchFocus>) {
          OnWatchFocus(c.enabled);
        } else if constexpr (std::is_same_v<T, zarn::SampleFocus>) {
          SampleForeground();
        } else if constexpr (std::is_same_v<T, zarn::Gpu>) {
          OnPreferences(LocalOptions{.gpu = c.enabled, .updates = updates_});
        } else if constexpr (std::is_same_v<T, zarn::Updates>) {
          OnPreferences(LocalOptions{.gpu = wanted_gpu_, .updates = c.enabled});
        } else if constexpr (std::is_same_v<T, zarn::CheckUpdate>) {
          if (update_controller_.OnCheckUpdate(updates_)) SendPreferences();
        } else if constexpr (std::is_same_v<T, zarn::ApplyUpdate>) {
          OnApplyUpdate();
        } else if constexpr (std::is_same_v<T, zarn::OpenProvider>) {
          if (IsAllowedProviderUrl(c.url, providers_)) RunExternalOpener(system_, c.url);
        }
      },
      *command);
}

void HostState::OnHello() {
  SendPreferences();
  SendPower();
  if (foreground_flag_.has_value()) {
    DispatchEvent(kForegroundEvent, *foreground_flag_ ? "true" : "false");
  }
  Evaluate(system_.ForegroundWindow());
}

void HostState::OnPreferences(const LocalOptions& wanted) {
  if (Status saved = SavePreferences(system_, preferences_path_, wanted); !saved.ok()) {
    system_.Log("zarn: the preferences could not be saved: " + saved.error());
  } else {
    wanted_gpu_ = wanted.gpu;
    updates_ = wanted.updates;
    if (!updates_) update_controller_.DropPending();
  }
  // Always: the page shows the values actually in force.
  SendPreferences();
}

void HostState::OnApplyUpdate() {
  const bool handed_over = updates_ && update_controller_.OnApplyUpdate();
  SendPreferences();
  if (handed_over) {
    system_.Log("zarn: the update was handed to the updater; exiting");
    loop_.Quit();
  }
}

void HostState::OnPageReset() {
  // A new document starts from a clean host and says "hello" again.
  tray_state_ = TrayState{};
  observed_.clear();
  foreground_flag_.reset();
  reported_activity_.reset();
  last_evaluated_.reset();
  StopWatchTimer();
  main_window_activated_ = false;
  CloseMini(false);
}

// ------------------------------------------------------------- events

void HostState::DispatchEvent(std::string_view name, const std::string& json) {
  if (resources_->main_view == nullptr) return;
  RunOnOriginDocument(*resources_->main_view, origin_, EventScript(name, json));
}

void HostState::DispatchAction(std::string_view action) {
  if (resources_->main_view == nullptr) return;
  RunOnOriginDocument(*resources_->main_view, origin_, ActionScript(action));
}

void HostState::SendPreferences() {
  const auto b = [](bool value) { return value ? std::string("true") : std::string("false"); };
  const std::optional<std::string> pending = update_controller_.PendingVersion();
  const std::string json =
      "{\"gpu\":" + b(wanted_gpu_) + ",\"runningGpu\":" + b(running_gpu_) +
      ",\"updates\":" + b(updates_) + ",\"enrolled\":" + b(update_controller_.Enrolled()) +
      ",\"checking\":" + b(update_controller_.Checking()) +
      ",\"pending\":" + (pending.has_value() ? JsonStringLiteral(*pending) : "null") +
      ",\"version\":" + JsonStringLiteral(kHostVersion) + "}";
  DispatchEvent(kPreferencesEvent, json);
}

void HostState::SendPower() {
  const std::optional<bool> battery = system_.OnBattery();
  DispatchEvent(kPowerEvent, std::string("{\"battery\":") +
                                 (battery.has_value() ? (*battery ? "true" : "false") : "null") +
                                 "}");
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
