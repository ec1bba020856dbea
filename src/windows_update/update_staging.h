// The updates directory and its staging directories: one per check, named
// by 32 hexadecimal digits, holding the manifest, the installer, the copy of
// the executable that runs updater mode, and the updater's ready marker.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host_core/result.h"
#include "windows_update/update_ports.h"

namespace zarn {

inline constexpr std::string_view kManifestFileName = "windows-x64.json";
inline constexpr std::string_view kInstallerFileName = "Zarn-Setup-Windows-x64.exe";
inline constexpr std::string_view kUpdaterFileName = "updater.exe";
inline constexpr std::string_view kReadyFileName = "ready";

// A staging directory younger than this (by its manifest) is in use.
inline constexpr FileTime kStagingKeepTime = FileTime{86'400} * kFileTimePerSecond;
inline constexpr std::size_t kMaxSweepRemovals = 32;

// <data root>/Zarn/updates
std::string UpdatesDir(std::string_view local_app_data);

// Exactly 32 hexadecimal digits, either case.
bool IsStagingName(std::string_view name);

// Removes stale staging directories (no manifest, or a manifest last
// written 24 hours ago or earlier), at most 32 per sweep; anything that is
// not plainly a staging directory is kept. Returns how many were removed.
std::size_t SweepStagingDirs(UpdateSystem& system, const std::string& updates_dir);

// A new staging directory named from 16 random bytes.
Result<std::string> CreateStagingDir(UpdateSystem& system, const std::string& updates_dir);

// Deletes the installer, the manifest and the ready marker; with
// `everything` also the updater copy and then the directory itself (which
// stays when other files remain). Errors are ignored.
void CleanupStagingDir(UpdateSystem& system, const std::string& dir, bool everything);

}  // namespace zarn
