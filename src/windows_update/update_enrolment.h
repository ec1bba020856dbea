// Only an enrolled installation updates itself: not elevated, running as the
// installed executable, from a directory the installer marked. Portable
// copies and development builds fail the test and never touch the network
// for updates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "windows_update/update_ports.h"

namespace zarn {

inline constexpr std::string_view kInstallationMarkerFileName = "windows-channel.txt";
inline constexpr std::string_view kInstallationMarkerText = "Zarn Windows x64 installation";
inline constexpr std::string_view kInstalledVersionFileName = "windows-version.txt";

// D/<executable> is a regular file (not a link) and D's marker file's text,
// trimmed, is exactly the marker text.
bool PassesInstallationTest(UpdateSystem& system, const std::string& dir);

struct Installation {
  std::string executable_path;  // the running executable
  std::string dir;              // its directory
};

// The installation this process runs from, when it is enrolled.
std::optional<Installation> EnrolledInstallation(UpdateSystem& system);

}  // namespace zarn
