// LinuxSystem's view of the desktop: the foreground window from X11, the
// session lock and power from D-Bus (and sysfs).
#include <unistd.h>

#include "platform/linux/desktop_bus.h"
#include "platform/linux/linux_system.h"
#include "platform/linux/x11_desktop.h"

namespace zarn::linux_backend {

NativeWindow LinuxSystem::ForegroundWindow() { return X11ActiveWindow(); }

WindowFacts LinuxSystem::DescribeWindow(NativeWindow window) { return X11DescribeWindow(window); }

std::optional<std::string> LinuxSystem::ProcessImagePath(std::uint32_t process_id) {
  return ProcessExecutablePath(process_id);
}

std::uint32_t LinuxSystem::CurrentProcessId() const { return static_cast<std::uint32_t>(getpid()); }

Status LinuxSystem::WatchForeground(std::function<void(NativeWindow)> changed) {
  foreground_watch_ = X11ActiveWindowWatch::Start(std::move(changed));
  if (foreground_watch_ == nullptr) return Status::Fail("no X11 display");
  return Status::Ok();
}

void LinuxSystem::StopWatchingForeground() { foreground_watch_.reset(); }

Status LinuxSystem::WatchSessionLock(std::function<void(bool locked)> changed) {
  std::string sources;
  std::string error;
  lock_watch_ = SessionLockWatch::Start(std::move(changed), &sources, &error);
  if (lock_watch_ == nullptr) return Status::Fail(error);
  Log("zarn: listening for the session lock on " + sources);
  return Status::Ok();
}

void LinuxSystem::StopWatchingSessionLock() { lock_watch_.reset(); }

std::optional<bool> LinuxSystem::OnBattery() {
  if (power_watch_ != nullptr) {
    if (const std::optional<bool> upower = power_watch_->UPowerOnBattery()) return upower;
  }
  return SysfsOnBattery();
}

Status LinuxSystem::WatchPower(std::function<void()> changed) {
  std::string error;
  power_watch_ = PowerWatch::Start(std::move(changed), &error);
  if (power_watch_ == nullptr) return Status::Fail(error);
  Log("zarn: listening for power changes on the system bus");
  return Status::Ok();
}

void LinuxSystem::StopWatchingPower() { power_watch_.reset(); }

}  // namespace zarn::linux_backend
