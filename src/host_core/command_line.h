// The program's command line (the arguments after the program name).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

inline constexpr std::string_view kHandoffFlag = "--zarn-update-handoff";
inline constexpr std::string_view kResumeFlag = "--zarn-update-resume";
inline constexpr std::string_view kOriginFlag = "--origin";

enum class LaunchMode : std::uint8_t {
  kApp,
  kUpdater,         // the handoff flag in its one accepted shape
  kUpdaterInvalid,  // any other shape of the handoff flag: exit silently
};

struct CommandLine {
  LaunchMode mode = LaunchMode::kApp;
  // Updater mode only.
  std::uint32_t handoff_pid = 0;
  std::string install_dir;
  // App mode: relaunched by the updater, so skip the start-up update check.
  bool resume = false;
  // "--origin URL" or "--origin=URL"; the last one wins. A flag with no
  // value yields an empty string, which the origin check rejects.
  std::optional<std::string> origin;
};

// Unknown arguments are ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace zarn
