// The desktop's D-Bus signals: session lock and unlock from the screen
// savers' ActiveChanged (org.freedesktop.ScreenSaver, org.gnome.ScreenSaver)
// on the session bus, and power from UPower (OnBattery and its changes) and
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
  // Null when there is no session bus; `changed` runs on the UI thread, once
  // per actual change.
  static std::unique_ptr<SessionLockWatch> Start(std::function<void(bool)> changed,
                                                 std::string* error);
  ~SessionLockWatch();
  SessionLockWatch(const SessionLockWatch&) = delete;
  SessionLockWatch& operator=(const SessionLockWatch&) = delete;

 private:
  SessionLockWatch() = default;
  static void OnActiveChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar*, GVariant* parameters, gpointer self);

  GDBusConnection* bus_ = nullptr;
  guint freedesktop_ = 0;
  guint gnome_ = 0;
  std::optional<bool> locked_;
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
// mains supply is listed; nullopt when nothing says.
std::optional<bool> SysfsOnBattery(const std::string& root = "/sys/class/power_supply");

}  // namespace zarn::linux_backend
