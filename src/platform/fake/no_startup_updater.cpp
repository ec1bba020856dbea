#include "platform/fake/no_startup_updater.h"

namespace zarn::fake {

std::optional<PendingUpdate> NoStartupUpdater::StartupCheck() { return std::nullopt; }

bool NoStartupUpdater::Handoff(const PendingUpdate& /*pending*/) { return false; }

int NoStartupUpdater::RunUpdaterMode(const std::vector<std::string>& /*args*/) {
  system_.Log("zarn: updater mode does nothing with the test updater that never updates");
  return 0;
}

}  // namespace zarn::fake
