// The update check: from enrolment through the signed manifest and the
// verified download to a staging directory the updater can run from. Every
// failure ends the check with nothing pending; the reason goes to the log.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host_core/host_version.h"
#include "host_core/pending_update.h"
#include "windows_update/update_manifest.h"
#include "windows_update/update_ports.h"

namespace zarn {

inline constexpr std::chrono::milliseconds kManifestTimeLimit{3000};
inline constexpr std::chrono::milliseconds kInstallerTimeLimit{25000};

struct UpdateCheckContext {
  UpdateSystem& system;
  HttpClient& http;
  // Where the check's lines go; the worker thread's sink hands them to the
  // UI thread.
  std::function<void(const std::string&)> log;
  std::string origin;       // the service origin setting
  std::string updates_dir;  // empty when the data root is unknown
  const UpdateTrust& trust;
  std::string_view running_version = kHostVersion;
  const std::atomic<bool>* cancelled = nullptr;
};

std::string ManifestUrl(std::string_view origin);
std::string InstallerUrl(std::string_view origin, std::string_view version);

// Blocking.
std::optional<PendingUpdate> CheckForUpdate(const UpdateCheckContext& context);

}  // namespace zarn
