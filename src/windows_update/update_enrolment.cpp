#include "windows_update/update_enrolment.h"

#include "host_core/ascii.h"
#include "windows_update/update_paths.h"
#include "windows_update/update_text.h"

namespace zarn {
namespace {

// A marker is one short line; a bigger file is not one.
constexpr std::size_t kMaxMarkerBytes = 4096;

}  // namespace

bool PassesInstallationTest(UpdateSystem& system, const std::string& dir) {
  Result<FileMeta> executable =
      system.files().Metadata(JoinPath(dir, system.InstalledExecutableName()));
  if (!executable.ok() || executable->kind != FileKind::kRegular) return false;
  Result<std::string> marker = system.files().ReadFilePrefix(
      JoinPath(dir, kInstallationMarkerFileName), kMaxMarkerBytes + 1);
  if (!marker.ok() || marker->size() > kMaxMarkerBytes) return false;
  const std::optional<std::string_view> text = TrimmedUtf8(*marker);
  return text.has_value() && *text == kInstallationMarkerText;
}

std::optional<Installation> EnrolledInstallation(UpdateSystem& system) {
  if (system.Elevated()) return std::nullopt;
  Result<std::string> executable = system.ExecutablePath();
  if (!executable.ok()) return std::nullopt;
  if (!EqualsIgnoringAsciiCase(FileName(*executable), system.InstalledExecutableName())) {
    return std::nullopt;
  }
  Installation installation{.executable_path = *executable, .dir = ParentPath(*executable)};
  if (!PassesInstallationTest(system, installation.dir)) return std::nullopt;
  return installation;
}

}  // namespace zarn
