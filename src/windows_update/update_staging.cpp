#include "windows_update/update_staging.h"

#include <array>
#include <cstdint>

#include "windows_update/update_paths.h"
#include "windows_update/update_text.h"

namespace zarn {
namespace {

// Whether a staging directory that passed the name and kind tests is stale.
bool IsStale(UpdateSystem& system, const std::string& dir) {
  Result<FileMeta> manifest = system.files().Metadata(JoinPath(dir, kManifestFileName));
  if (!manifest.ok()) return false;  // cannot tell: keep
  switch (manifest->kind) {
    case FileKind::kMissing:
      return true;  // a failed or empty check
    case FileKind::kRegular:
      break;
    case FileKind::kDirectory:
    case FileKind::kLink:
    case FileKind::kOther:
      return false;
  }
  const FileTime now = system.Now();
  const FileTime written = manifest->last_write;
  if (written > now) return false;  // in the future
  return now - written >= kStagingKeepTime;
}

}  // namespace

std::string UpdatesDir(std::string_view local_app_data) {
  return JoinPath(JoinPath(local_app_data, "Zarn"), "updates");
}

bool IsStagingName(std::string_view name) { return name.size() == 32 && IsHexDigits(name); }

std::size_t SweepStagingDirs(UpdateSystem& system, const std::string& updates_dir) {
  Result<std::vector<std::string>> entries = system.files().ListDirectory(updates_dir);
  if (!entries.ok()) return 0;
  std::size_t removed = 0;
  for (const std::string& name : *entries) {
    if (removed == kMaxSweepRemovals) break;
    if (!IsStagingName(name)) continue;
    const std::string dir = JoinPath(updates_dir, name);
    Result<FileMeta> meta = system.files().Metadata(dir);
    if (!meta.ok() || meta->kind != FileKind::kDirectory) continue;  // links are kept
    if (!IsStale(system, dir)) continue;
    CleanupStagingDir(system, dir, /*everything=*/true);
    ++removed;
  }
  return removed;
}

Result<std::string> CreateStagingDir(UpdateSystem& system, const std::string& updates_dir) {
  std::array<std::uint8_t, 16> bytes{};
  if (Status random = system.RandomBytes(bytes.data(), bytes.size()); !random.ok()) {
    return Result<std::string>::Fail(random.error());
  }
  const std::string dir = JoinPath(updates_dir, LowerHex(bytes.data(), bytes.size()));
  if (Status made = system.files().CreateDirectories(dir); !made.ok()) {
    return Result<std::string>::Fail(made.error());
  }
  return dir;
}

void CleanupStagingDir(UpdateSystem& system, const std::string& dir, bool everything) {
  (void)system.files().RemoveFile(JoinPath(dir, kInstallerFileName));
  (void)system.files().RemoveFile(JoinPath(dir, kManifestFileName));
  (void)system.files().RemoveFile(JoinPath(dir, kReadyFileName));
  if (everything) {
    (void)system.files().RemoveFile(JoinPath(dir, kUpdaterFileName));
    (void)system.files().RemoveDirectory(dir);
  }
}

}  // namespace zarn
