#include "windows_app/host_state.h"

#include <optional>
#include <string>
#include <utility>

#include "host_core/host_version.h"
#include "host_core/origin.h"
#include "host_core/overloaded.h"
#include "windows_app/bridge.h"
#include "windows_app/web_policy.h"

namespace zarn {

HostState::HostState(Platform& platform, EventLoop& loop, UpdateController& updates,
                     HostStateConfig config, std::unique_ptr<HostResources> resources)
    : loop_(loop),
      system_(platform.system()),
      update_controller_(updates),
      origin_(std::move(config.origin)),
      preferences_path_(std::move(config.preferences_path)),
      providers_(std::move(config.providers)),
      resources_(std::move(resources)),
      wanted_gpu_(config.preferences.gpu),
      running_gpu_(config.preferences.gpu),
      updates_(config.preferences.updates),
      page_(*resources_, origin_),
      mini_(platform, *resources_, page_),
      foreground_(loop, system_, page_, mini_),
      tray_(loop, system_, *resources_, page_, mini_) {
  // Update-check workers post their results to this loop.
  update_controller_.AttachEventLoop(&loop);
  // The sources below only post; what they report is handled in the loop.
  if (Status watching = system_.WatchForeground(
          [&loop](NativeWindow window) { loop.Post(ForegroundChanged{.window = window}); });
      !watching.ok()) {
    system_.Log("zarn: no foreground notifications: " + watching.error());
  }
  if (Status watching = system_.WatchSessionLock(
          [&loop](bool locked) { loop.Post(SessionLockChanged{.locked = locked}); });
      !watching.ok()) {
    system_.Log("zarn: no session lock notifications: " + watching.error());
  }
  if (Status watching = system_.WatchPower([&loop] { loop.Post(PowerChanged{}); });
      !watching.ok()) {
    system_.Log("zarn: no power notifications: " + watching.error());
  }
  if (resources_->main_window != nullptr) {
    // The host's own activation changes what is in front.
    resources_->main_window->SetActivationHandler([&loop] { loop.Post(SampleForeground{}); });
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
  foreground_.StopWatchTimer();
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
  std::visit(
      Overloaded{
          [this](const PageCommand& e) { OnCommand(e.text); },
          [this](const PageTrayState& e) { tray_.OnTrayState(e.text); },
          [this](const PageReset&) { OnPageReset(); },
          [this](const ForegroundChanged& e) { foreground_.Evaluate(e.window); },
          [this](const SampleForeground&) { foreground_.Sample(); },
          [this](const PowerChanged&) { SendPower(); },
          [this](const SessionLockChanged& e) { foreground_.OnSessionLockChanged(e.locked); },
          [this](const UpdateChecked& e) {
            update_controller_.OnUpdateChecked(e.update, updates_);
            SendPreferences();
          },
          [this](const RestoreMain&) {
            mini_.Close(true);
            system_.Log("zarn: main window restored");
          },
          [this](const TrayMenuRequested&) { tray_.ShowMenu(); },
          [this](const TaskbarCreated&) { tray_.OnTaskbarCreated(); },
          [this](const TrayMenuChoice& e) { tray_.OnMenuChoice(e.item); },
      },
      event);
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
      Overloaded{
          [this](const Hello&) { OnHello(); },
          [this](const Mini& c) {
            mini_.Open(c, foreground_.flag(), foreground_.session_locked());
          },
          [this](const DragMini&) { mini_.Drag(); },
          [this](const CloseMini& c) { mini_.Close(c.returning); },
          [this](const Observe& c) { foreground_.OnObserve(c); },
          [this](const WatchFocus& c) { foreground_.OnWatchFocus(c.enabled); },
          [this](const SampleFocus&) { foreground_.Sample(); },
          [this](const Gpu& c) {
            OnPreferences(LocalOptions{.gpu = c.enabled, .updates = updates_});
          },
          [this](const Updates& c) {
            OnPreferences(LocalOptions{.gpu = wanted_gpu_, .updates = c.enabled});
          },
          [this](const CheckUpdate&) {
            if (update_controller_.OnCheckUpdate(updates_)) SendPreferences();
          },
          [this](const ApplyUpdate&) { OnApplyUpdate(); },
          [this](const OpenProvider& c) {
            if (const std::optional<std::string> url = AllowedProviderUrl(c.url, providers_)) {
              RunExternalOpener(system_, *url);
            }
          },
      },
      *command);
}

void HostState::OnHello() {
  SendPreferences();
  SendPower();
  foreground_.OnHello();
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
  tray_.Reset();
  foreground_.Reset();
  mini_.Reset();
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
  page_.Event(kPreferencesEvent, json);
}

void HostState::SendPower() {
  const std::optional<bool> battery = system_.OnBattery();
  page_.Event(kPowerEvent, std::string("{\"battery\":") +
                               (battery.has_value() ? (*battery ? "true" : "false") : "null") +
                               "}");
}

void HostState::OnMiniWindowCloseRequested() { mini_.Close(false); }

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
