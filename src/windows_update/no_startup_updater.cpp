#include "windows_update/no_startup_updater.h"

namespace zarn {

// Updates are not built yet: there is never anything to install.
std::optional<PendingUpdate> NoStartupUpdater::StartupCheck() { return std::nullopt; }

bool NoStartupUpdater::Handoff(const PendingUpdate& /*pending*/) { return false; }

int NoStartupUpdater::RunUpdaterMode(const std::vector<std::string>& /*args*/) {
  system_.Log("zarn: updater mode is not available in this build (updates are not built yet)");
  return 0;
}

}  // namespace zarn
