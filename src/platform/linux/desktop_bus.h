// The desktop's D-Bus signals: session lock and unlock from the screen
// savers' ActiveChanged (org.freedesktop.ScreenSaver, org.gnome.ScreenSaver)
// on the session bus and from logind's LockedHint of this login session on
// the system bus, and power from UPower (OnBattery and its changes) and
// logind's suspend/resume on the system bus, falling back to
// /sys/class/power_supply. A bus or service that is not there only means
// those notifications never come.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zarn::linux_backend {

class SessionLockWatch {
 public:
  // Null when there is neither a session bus nor a system bus; `changed`
  // runs on the UI thread, once per actual change (the session counts as
  // unlocked at start). `sources` says which buses are listened to.
  static std::unique_ptr<SessionLockWatch> Start(std::function<void(bool)> changed,
                                                 std::string* sources, std::string* error);
  ~SessionLockWatch();
  SessionLockWatch(const SessionLockWatch&) = delete;
  SessionLockWatch& operator=(const SessionLockWatch&) = delete;

 private:
  SessionLockWatch() = default;
  void Report(bool locked);
  void WatchLogind(GDBusConnection* system_bus);
  static void OnActiveChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar*, GVariant* parameters, gpointer self);
  static void OnSessionPath(GObject* bus, GAsyncResult* result, gpointer self);
  static void OnSessionProperties(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                                  const gchar*, GVariant* parameters, gpointer self);

  GDBusConnection* session_bus_ = nullptr;
  guint freedesktop_ = 0;
  guint gnome_ = 0;
  GDBusConnection* system_bus_ = nullptr;
  GCancellable* lookup_ = nullptr;
  guint logind_ = 0;
  // The object of this login session; until logind has named it, no
  // session's LockedHint is taken (another user's lock is not ours).
  std::string session_path_;
  bool locked_ = false;
  std::function<void(bool)> changed_;
};

class PowerWatch {
 public:
  // Null when there is no system bus (OnBattery then reads sysfs).
  static std::unique_ptr<PowerWatch> Start(std::function<void()> changed, std::string* error);
  ~PowerWatch();
  PowerWatch(const PowerWatch&) = delete;
  PowerWatch& operator=(const PowerWatch&) = delete;

  // UPower's OnBattery, when UPower is running.
  std::optional<bool> UPowerOnBattery() const;

 private:
  PowerWatch() = default;
  static void OnPropertiesChanged(GDBusProxy*, GVariant*, GStrv, gpointer self);
  static void OnPrepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar*, GVariant*, gpointer self);

  GDBusConnection* bus_ = nullptr;
  GDBusProxy* upower_ = nullptr;
  guint sleep_ = 0;
  std::function<void()> changed_;
};

// From /sys/class/power_supply (or `root` in tests): on battery when no
// mains supply is online but one exists, or when a battery discharges and no
// mains supply is listed; on mains when neither is listed (a machine without
// a battery runs on the line); nullopt when the directory cannot be read.
std::optional<bool> SysfsOnBattery(const std::string& root = "/sys/class/power_supply");

}  // namespace zarn::linux_backend
