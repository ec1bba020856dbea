#include "host_core/command_line.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "host_core/ascii.h"

namespace zarn {
namespace {

std::optional<std::uint32_t> ParsePid(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsAsciiDigit)) {
    return std::nullopt;
  }
  std::uint32_t pid = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return pid;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  if (std::find(args.begin(), args.end(), kHandoffFlag) != args.end()) {
    line.mode = LaunchMode::kUpdaterInvalid;
    if (args.size() == 3 && args[0] == kHandoffFlag) {
      const std::optional<std::uint32_t> pid = ParsePid(args[1]);
      if (pid.has_value() && std::filesystem::path(args[2]).is_absolute()) {
        line.mode = LaunchMode::kUpdater;
        line.handoff_pid = *pid;
        line.install_dir = args[2];
      }
    }
    return line;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == kResumeFlag) {
      line.resume = true;
    } else if (arg == kOriginFlag) {
      line.origin = i + 1 < args.size() ? args[++i] : std::string();
    } else if (arg.starts_with(kOriginFlag) && arg.size() > kOriginFlag.size() &&
               arg[kOriginFlag.size()] == '=') {
      line.origin = std::string(arg.substr(kOriginFlag.size() + 1));
    }
  }
  return line;
}

}  // namespace zarn
