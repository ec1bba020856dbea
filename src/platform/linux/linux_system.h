// The host's System port on Linux: lock files for named mutexes, a Unix
// domain socket for the instance message, POSIX files, xdg-open, and a GTK
// dialog for the fatal start-up message.
#pragma once

#include <glib.h>

#include <functional>
#include <optional>
#include <string>

#include "host_core/ports.h"
#include "platform/linux/linux_files.h"

namespace zarn::linux_backend {

class X11ActiveWindowWatch;
class SessionLockWatch;
class PowerWatch;

// Where the lock files and the instance socket live: $XDG_RUNTIME_DIR when
// it is our own directory with no access for others, else /tmp/zarn-<uid>
// (made 0700; refused unless it is our own directory and not a symbolic
// link).
Result<std::string> UserRuntimeDir();

// "<parent>/zarn-<uid>", made 0700 when missing; refused unless it is a
// directory (not a link) owned by us. Access for others is taken away.
Result<std::string> PrivateDirIn(const std::string& parent);

// A kernel object's name as a file name in the runtime directory:
// "Local\Zarn.Desktop.V1" + ".lock" -> "Local-Zarn.Desktop.V1.lock".
Result<std::string> RuntimeFileName(const std::string& object_name, const std::string& suffix);

class LinuxSystem final : public System {
 public:
  LinuxSystem();
  ~LinuxSystem() override;
  LinuxSystem(const LinuxSystem&) = delete;
  LinuxSystem& operator=(const LinuxSystem&) = delete;

  std::optional<std::string> GetEnv(const std::string& name) const override;
  std::optional<std::string> LocalAppDataDir() const override;
  Result<MutexOpen> OpenMutex(const std::string& name) override;
  Status RegisterInstanceMessage(const std::string& name) override;
  Status BroadcastInstanceMessage() override;
  Status ListenForInstanceMessage(std::function<void()> on_message) override;
  FilePort& files() override { return files_; }
  bool HighContrast() const override;
  void OpenExternal(const std::string& url) override;
  void ShowFatalMessage(const std::string& caption, const std::string& text) override;
  void Log(const std::string& line) override;

  // The desktop (linux_desktop.cpp): X11 for the foreground, D-Bus and
  // sysfs for session lock and power.
  NativeWindow ForegroundWindow() override;
  WindowFacts DescribeWindow(NativeWindow window) override;
  std::optional<std::string> ProcessImagePath(std::uint32_t process_id) override;
  std::uint32_t CurrentProcessId() const override;
  Status WatchForeground(std::function<void(NativeWindow)> changed) override;
  void StopWatchingForeground() override;
  Status WatchSessionLock(std::function<void(bool locked)> changed) override;
  void StopWatchingSessionLock() override;
  std::optional<bool> OnBattery() override;
  Status WatchPower(std::function<void()> changed) override;
  void StopWatchingPower() override;

 private:
  LinuxFilePort files_;
  std::unique_ptr<X11ActiveWindowWatch> foreground_watch_;
  std::unique_ptr<SessionLockWatch> lock_watch_;
  std::unique_ptr<PowerWatch> power_watch_;

  static gboolean OnInstanceConnection(gint fd, GIOCondition condition, gpointer self);

  std::string instance_socket_path_;  // set by RegisterInstanceMessage
  int listen_fd_ = -1;
  guint listen_source_ = 0;
  std::function<void()> on_instance_message_;
};

}  // namespace zarn::linux_backend
