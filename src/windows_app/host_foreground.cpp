// HostState: the foreground watcher and the system signals (session lock,
// power) that feed it.
#include <algorithm>

#include "windows_app/bridge.h"
#include "windows_app/foreground.h"
#include "windows_app/host_state.h"

namespace zarn {

void HostState::Evaluate(NativeWindow window) {
  last_evaluated_ = window;
  if (session_locked_) return;
  if (window == 0) {
    ReportActivity(std::nullopt);
    return;
  }
  const ForegroundReading reading = ReadForeground(system_, window, MainHandle(), MiniHandle());
  if (reading.main_in_front) main_window_activated_ = true;
  if (reading.excluded) {
    ReportActivity(std::nullopt);
    return;
  }
  // The user came back to the main window: it takes its web view back.
  if (mini_open_ && reading.main_in_front && resources_->separate_mini_view == nullptr) {
    CloseMini(false);
  }
  if (foreground_flag_ != reading.own) {
    foreground_flag_ = reading.own;
    DispatchEvent(kForegroundEvent, reading.own ? "true" : "false");
  }
  ReportActivity(ObservedActivity(system_, reading, observed_));
}

void HostState::SampleForeground() {
  // Timer ticks are cheap while nothing changed in front.
  const NativeWindow window = system_.ForegroundWindow();
  if (last_evaluated_.has_value() && *last_evaluated_ == window) return;
  Evaluate(window);
}

void HostState::ReportActivity(std::optional<Activity> activity) {
  if (activity == reported_activity_) return;
  reported_activity_ = activity;
  DispatchEvent(kActivityEvent, activity.has_value()
                                    ? "{\"app\":" + JsonStringLiteral(ActivityIdOf(*activity)) + "}"
                                    : std::string("{\"app\":null}"));
}

void HostState::OnObserve(const Observe& observe) {
  if (observe.apps.size() > kActivityCount) return;
  observed_ = observe.apps;
  Evaluate(system_.ForegroundWindow());
}

void HostState::OnWatchFocus(bool enabled) {
  StopWatchTimer();
  if (enabled) {
    EventLoop& loop = loop_;
    watch_timer_ = loop_.StartTimer(
        kWatchPeriod, [&loop] { loop.Post(EventOf(HostEventKind::kSampleForeground)); });
  }
  Evaluate(system_.ForegroundWindow());
}

void HostState::StopWatchTimer() {
  if (watch_timer_.has_value()) {
    loop_.StopTimer(*watch_timer_);
    watch_timer_.reset();
  }
}

void HostState::OnSessionLocked() {
  session_locked_ = true;
  ReportActivity(std::nullopt);
  DispatchEvent(kSessionLockedEvent, "true");
  // Sent even when the flag was already false: the page learns nothing of
  // ours is in front while locked.
  foreground_flag_ = false;
  DispatchEvent(kForegroundEvent, "false");
}

void HostState::OnSessionUnlocked() {
  session_locked_ = false;
  DispatchEvent(kSessionLockedEvent, "false");
  Evaluate(system_.ForegroundWindow());
}

}  // namespace zarn
