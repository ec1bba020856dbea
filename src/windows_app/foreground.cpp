#include "windows_app/foreground.h"

#include <algorithm>

namespace zarn {

ForegroundReading ReadForeground(System& system, NativeWindow window, NativeWindow main_window,
                                 NativeWindow mini_window) {
  const WindowFacts facts = system.DescribeWindow(window);
  const NativeWindow root = facts.root_owner;
  ForegroundReading reading;
  reading.process_id = facts.process_id;
  reading.main_in_front = main_window != 0 && (root == main_window || window == main_window);
  reading.excluded = facts.desktop_shell || IsExcludedWindowClass(facts.class_name);
  reading.own = (mini_window != 0 && (window == mini_window || root == mini_window)) ||
                reading.main_in_front ||
                (facts.process_id.has_value() && *facts.process_id == system.CurrentProcessId());
  return reading;
}

std::optional<Activity> ObservedActivity(System& system, const ForegroundReading& reading,
                                         std::span<const Activity> observed) {
  if (reading.own || observed.empty() || !reading.process_id.has_value()) return std::nullopt;
  const std::optional<std::string> image = system.ProcessImagePath(*reading.process_id);
  if (!image.has_value()) return std::nullopt;
  const std::optional<Activity> activity = ActivityForExecutable(ExecutableName(*image));
  if (!activity.has_value() ||
      std::find(observed.begin(), observed.end(), *activity) == observed.end()) {
    return std::nullopt;
  }
  return activity;
}

}  // namespace zarn
