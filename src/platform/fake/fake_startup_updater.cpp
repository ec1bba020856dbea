/*
 * Journals each call, then answers from the fields a test set or with 0; Record's status is
 * dropped, so an injected failure changes nothing.
 */
#include "platform/fake/fake_startup_updater.h"

namespace zarn::fake {

std::optional<PendingUpdate> FakeStartupUpdater::StartupCheck() {
  journal_.Record("StartupCheck");
  return pending;
}

bool FakeStartupUpdater::Handoff(const PendingUpdate& update) {
  journal_.Record("Handoff " + update.version);
  return takes_over;
}

int FakeStartupUpdater::RunUpdaterMode(const std::vector<std::string>& args) {
  journal_.Record("RunUpdaterMode");
  updater_mode_args = args;
  return 0;
}

}  // namespace zarn::fake
