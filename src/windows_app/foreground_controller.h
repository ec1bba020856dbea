// The foreground watcher and the system signals that feed it (session lock):
// what is in front, whether it is ours, and which observed activity it is.
#pragma once

#include <optional>
#include <vector>

#include "host_core/ports.h"
#include "windows_app/activity_catalog.h"
#include "windows_app/bridge_codec.h"
#include "windows_app/mini_controller.h"
#include "windows_app/page_channel.h"

namespace zarn {

// How often "watchFocus" samples the foreground window.
inline constexpr std::chrono::milliseconds kWatchPeriod{250};

class ForegroundController {
 public:
  ForegroundController(EventLoop& loop, System& system, PageChannel& page, MiniController& mini)
      : loop_(loop), system_(system), page_(page), mini_(mini) {}

  void Evaluate(NativeWindow window);
  // A timer tick or our own activation: evaluates only when something else
  // is in front than last time.
  void Sample();
  // The page's "hello": what is known so far, then a fresh evaluation.
  void OnHello();
  void OnObserve(const Observe& observe);
  void OnWatchFocus(bool enabled);
  void OnSessionLockChanged(bool locked);
  // A new document: nothing observed, nothing known, no watch.
  void Reset();
  void StopWatchTimer();

  // nullopt is "unknown" (no evaluation since the page reset).
  std::optional<bool> flag() const { return flag_; }
  bool session_locked() const { return session_locked_; }
  const std::vector<Activity>& observed_apps() const { return observed_; }

 private:
  void ReportActivity(std::optional<Activity> activity);

  EventLoop& loop_;
  System& system_;
  PageChannel& page_;
  MiniController& mini_;
  // Page-supplied, cleared on every page reset.
  std::vector<Activity> observed_;
  std::optional<TimerId> watch_timer_;
  std::optional<bool> flag_;
  std::optional<NativeWindow> last_evaluated_;
  std::optional<Activity> reported_activity_;
  bool session_locked_ = false;
};

}  // namespace zarn
