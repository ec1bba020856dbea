// The zarn executable on Linux: the shared program entry on the linux back end.
#include <string>
#include <vector>

#include "platform/linux/linux_platform.h"
#include "platform/linux/update_linux.h"
#include "windows_app/host_main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  zarn::linux_backend::LinuxPlatform platform(
      {.web_extensions_dir = zarn::linux_backend::DefaultWebExtensionsDir()});
  zarn::linux_backend::LinuxUpdater updater(platform.system(), args);
  return zarn::HostMain(args, platform, updater);
}
