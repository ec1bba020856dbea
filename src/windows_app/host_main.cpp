#include "windows_app/host_main.h"

#include "host_core/command_line.h"
#include "host_core/origin.h"
#include "windows_app/startup.h"

namespace zarn {

int HostMain(const std::vector<std::string>& args, Platform& platform, StartupUpdater& updater) {
  System& system = platform.system();
  const CommandLine command_line = ParseCommandLine(args);
  switch (command_line.mode) {
    case LaunchMode::kUpdater:
      return updater.RunUpdaterMode(args);
    case LaunchMode::kUpdaterInvalid:
      // Updater mode ends silently on every failure, a malformed call included.
      system.Log("zarn: updater mode arguments are not valid; exiting");
      return 0;
    case LaunchMode::kApp:
      break;
  }

  const std::string origin = ChooseOriginSetting(
      command_line.origin, system.GetEnv(std::string(kOriginEnvironmentVariable)));
  if (const Status allowed = ValidateOrigin(origin); !allowed.ok()) {
    system.Log("zarn: the service origin setting \"" + origin +
               "\" is not allowed: " + allowed.error());
    return 2;
  }
  system.Log("zarn: service origin " + origin);
  return RunAppMode(platform, updater,
                    AppModeOptions{.origin = origin, .resume = command_line.resume});
}

}  // namespace zarn
