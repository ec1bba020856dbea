#include "platform/linux/desktop_bus.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace zarn::linux_backend {
namespace {

// Only an existing bus: no bus is started (autolaunched) just to listen.
bool SessionBusAvailable() {
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && *runtime != '\0' &&
         g_file_test((std::string(runtime) + "/bus").c_str(), G_FILE_TEST_EXISTS);
}

std::string ReadLine(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

std::unique_ptr<SessionLockWatch> SessionLockWatch::Start(std::function<void(bool)> changed,
                                                          std::string* sources,
                                                          std::string* error) {
  std::unique_ptr<SessionLockWatch> watch(new SessionLockWatch());
  watch->changed_ = std::move(changed);
  std::string failures;
  GError* failure = nullptr;
  if (SessionBusAvailable()) {
    watch->session_bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
  }
  if (watch->session_bus_ != nullptr) {
    watch->freedesktop_ = g_dbus_connection_signal_subscribe(
        watch->session_bus_, nullptr, "org.freedesktop.ScreenSaver", "ActiveChanged", nullptr,
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &SessionLockWatch::OnActiveChanged, watch.get(),
        nullptr);
    watch->gnome_ = g_dbus_connection_signal_subscribe(
        watch->session_bus_, nullptr, "org.gnome.ScreenSaver", "ActiveChanged", nullptr, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &SessionLockWatch::OnActiveChanged, watch.get(), nullptr);
    *sources = "the session bus";
  } else {
    failures = failure != nullptr ? failure->message : "no session bus";
    g_clear_error(&failure);
  }
  GDBusConnection* system_bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &failure);
  if (system_bus != nullptr) {
    watch->WatchLogind(system_bus);
    *sources += sources->empty() ? "logind" : " and logind";
  } else {
    failures += std::string("; ") + (failure != nullptr ? failure->message : "no system bus");
    g_clear_error(&failure);
  }
  if (watch->session_bus_ == nullptr && watch->system_bus_ == nullptr) {
    *error = failures;
    return nullptr;
  }
  return watch;
}

void SessionLockWatch::WatchLogind(GDBusConnection* system_bus) {
  system_bus_ = system_bus;
  logind_ = g_dbus_connection_signal_subscribe(
      system_bus_, "org.freedesktop.login1", "org.freedesktop.DBus.Properties", "PropertiesChanged",
      nullptr, "org.freedesktop.login1.Session", G_DBUS_SIGNAL_FLAGS_NONE,
      &SessionLockWatch::OnSessionProperties, this, nullptr);
  // The login session this process runs in; "auto" lets logind find it from
  // the caller when the environment does not say.
  const char* id = g_getenv("XDG_SESSION_ID");
  lookup_ = g_cancellable_new();
  g_dbus_connection_call(system_bus_, "org.freedesktop.login1", "/org/freedesktop/login1",
                         "org.freedesktop.login1.Manager", "GetSession",
                         g_variant_new("(s)", id != nullptr && *id != '\0' ? id : "auto"),
                         G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, lookup_,
                         &SessionLockWatch::OnSessionPath, this);
}

SessionLockWatch::~SessionLockWatch() {
  if (session_bus_ != nullptr) {
    g_dbus_connection_signal_unsubscribe(session_bus_, freedesktop_);
    g_dbus_connection_signal_unsubscribe(session_bus_, gnome_);
    g_object_unref(session_bus_);
  }
  if (system_bus_ != nullptr) {
    // The lookup's callback still runs, with G_IO_ERROR_CANCELLED, and then
    // leaves this object alone.
    g_cancellable_cancel(lookup_);
    g_object_unref(lookup_);
    g_dbus_connection_signal_unsubscribe(system_bus_, logind_);
    g_object_unref(system_bus_);
  }
}

void SessionLockWatch::Report(bool locked) {
  // Several screen savers, and logind, may say the same thing.
  if (locked_ == locked) return;
  locked_ = locked;
  changed_(locked);
}

void SessionLockWatch::OnActiveChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                       const gchar*, GVariant* parameters, gpointer data) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  gboolean active = FALSE;
  g_variant_get(parameters, "(b)", &active);
  static_cast<SessionLockWatch*>(data)->Report(active != FALSE);
}

void SessionLockWatch::OnSessionPath(GObject* bus, GAsyncResult* result, gpointer data) {
  GError* failure = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &failure);
  if (reply == nullptr) {
    // Cancelled: the watch is gone. Otherwise not in a login session (or no
    // logind): only the screen savers tell.
    g_error_free(failure);
    return;
  }
  const gchar* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  static_cast<SessionLockWatch*>(data)->session_path_ = path;
  g_variant_unref(reply);
}

void SessionLockWatch::OnSessionProperties(GDBusConnection*, const gchar*, const gchar* path,
                                           const gchar*, const gchar*, GVariant* parameters,
                                           gpointer data) {
  auto* self = static_cast<SessionLockWatch*>(data);
  if (self->session_path_.empty() || self->session_path_ != path) return;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
  GVariant* changed = g_variant_get_child_value(parameters, 1);
  GVariant* hint = g_variant_lookup_value(changed, "LockedHint", G_VARIANT_TYPE_BOOLEAN);
  g_variant_unref(changed);
  if (hint == nullptr) return;
  const bool locked = g_variant_get_boolean(hint) != FALSE;
  g_variant_unref(hint);
  self->Report(locked);
}

std::unique_ptr<PowerWatch> PowerWatch::Start(std::function<void()> changed, std::string* error) {
  GError* failure = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &failure);
  if (bus == nullptr) {
    *error = failure != nullptr ? failure->message : "no system bus";
    if (failure != nullptr) g_error_free(failure);
    return nullptr;
  }
  std::unique_ptr<PowerWatch> watch(new PowerWatch());
  watch->bus_ = bus;
  watch->changed_ = std::move(changed);
  // Without UPower running the proxy simply has no properties.
  watch->upower_ = g_dbus_proxy_new_sync(bus, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr,
                                         "org.freedesktop.UPower", "/org/freedesktop/UPower",
                                         "org.freedesktop.UPower", nullptr, nullptr);
  if (watch->upower_ != nullptr) {
    g_signal_connect(watch->upower_, "g-properties-changed",
                     G_CALLBACK(&PowerWatch::OnPropertiesChanged), watch.get());
  }
  watch->sleep_ = g_dbus_connection_signal_subscribe(
      bus, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
      "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &PowerWatch::OnPrepareForSleep,
      watch.get(), nullptr);
  return watch;
}

PowerWatch::~PowerWatch() {
  if (upower_ != nullptr) {
    g_signal_handlers_disconnect_by_data(upower_, this);
    g_object_unref(upower_);
  }
  if (bus_ != nullptr) {
    g_dbus_connection_signal_unsubscribe(bus_, sleep_);
    g_object_unref(bus_);
  }
}

std::optional<bool> PowerWatch::UPowerOnBattery() const {
  if (upower_ == nullptr) return std::nullopt;
  gchar* owner = g_dbus_proxy_get_name_owner(upower_);
  if (owner == nullptr) return std::nullopt;
  g_free(owner);
  GVariant* value = g_dbus_proxy_get_cached_property(upower_, "OnBattery");
  if (value == nullptr) return std::nullopt;
  std::optional<bool> on_battery;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
    on_battery = g_variant_get_boolean(value) != FALSE;
  }
  g_variant_unref(value);
  return on_battery;
}

void PowerWatch::OnPropertiesChanged(GDBusProxy*, GVariant*, GStrv, gpointer data) {
  static_cast<PowerWatch*>(data)->changed_();
}

void PowerWatch::OnPrepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar*, GVariant*, gpointer data) {
  static_cast<PowerWatch*>(data)->changed_();
}

std::optional<bool> SysfsOnBattery(const std::string& root) {
  std::error_code error;
  bool mains_seen = false;
  bool mains_online = false;
  bool discharging = false;
  bool battery_seen = false;
  std::filesystem::directory_iterator entries(root, error);
  if (error) return std::nullopt;
  for (const auto& entry : entries) {
    const std::string type = ReadLine(entry.path() / "type");
    if (type == "Mains") {
      mains_seen = true;
      mains_online |= ReadLine(entry.path() / "online") == "1";
    } else if (type == "Battery") {
      battery_seen = true;
      discharging |= ReadLine(entry.path() / "status") == "Discharging";
    }
  }
  if (mains_seen) return !mains_online;
  if (battery_seen) return discharging;
  return false;
}

}  // namespace zarn::linux_backend
