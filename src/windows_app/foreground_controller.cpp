#include "windows_app/foreground_controller.h"

#include "windows_app/bridge.h"
#include "windows_app/foreground.h"

namespace zarn {

void ForegroundController::Evaluate(NativeWindow window) {
  last_evaluated_ = window;
  if (session_locked_) return;
  if (window == 0) {
    ReportActivity(std::nullopt);
    return;
  }
  const ForegroundReading reading =
      ReadForeground(system_, window, mini_.MainHandle(), mini_.MiniHandle());
  if (reading.main_in_front) mini_.NoteMainWindowActivated();
  if (reading.excluded) {
    ReportActivity(std::nullopt);
    return;
  }
  if (reading.main_in_front) mini_.TakeBackSharedView();
  if (flag_ != reading.own) {
    flag_ = reading.own;
    page_.Event(kForegroundEvent, reading.own ? "true" : "false");
  }
  ReportActivity(ObservedActivity(system_, reading, observed_));
}

void ForegroundController::Sample() {
  // Timer ticks are cheap while nothing changed in front.
  const NativeWindow window = system_.ForegroundWindow();
  if (last_evaluated_.has_value() && *last_evaluated_ == window) return;
  Evaluate(window);
}

void ForegroundController::OnHello() {
  if (flag_.has_value()) page_.Event(kForegroundEvent, *flag_ ? "true" : "false");
  Evaluate(system_.ForegroundWindow());
}

void ForegroundController::ReportActivity(std::optional<Activity> activity) {
  if (activity == reported_activity_) return;
  reported_activity_ = activity;
  page_.Event(kActivityEvent, activity.has_value()
                                  ? "{\"app\":" + JsonStringLiteral(ActivityIdOf(*activity)) + "}"
                                  : std::string("{\"app\":null}"));
}

void ForegroundController::OnObserve(const Observe& observe) {
  if (observe.apps.size() > kActivityCount) return;
  observed_ = observe.apps;
  Evaluate(system_.ForegroundWindow());
}

void ForegroundController::OnWatchFocus(bool enabled) {
  StopWatchTimer();
  if (enabled) {
    EventLoop& loop = loop_;
    watch_timer_ = loop_.StartTimer(kWatchPeriod, [&loop] { loop.Post(SampleForeground{}); });
  }
  Evaluate(system_.ForegroundWindow());
}

void ForegroundController::StopWatchTimer() {
  if (watch_timer_.has_value()) {
    loop_.StopTimer(*watch_timer_);
    watch_timer_.reset();
  }
}

void ForegroundController::OnSessionLockChanged(bool locked) {
  session_locked_ = locked;
  if (!locked) {
    page_.Event(kSessionLockedEvent, "false");
    Evaluate(system_.ForegroundWindow());
    return;
  }
  ReportActivity(std::nullopt);
  page_.Event(kSessionLockedEvent, "true");
  // Sent even when the flag was already false: the page learns nothing of
  // ours is in front while locked.
  flag_ = false;
  page_.Event(kForegroundEvent, "false");
}

void ForegroundController::Reset() {
  observed_.clear();
  flag_.reset();
  reported_activity_.reset();
  last_evaluated_.reset();
  StopWatchTimer();
}

}  // namespace zarn
