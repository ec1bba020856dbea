// Stand-in for the updater while updates are not built yet: start-up finds
// nothing to install and updater mode does nothing. It is not an updater and
// must be replaced when the real one lands.
#pragma once

#include "windows_app/ports.h"
#include "windows_update/startup_update.h"

namespace zarn {

class NoStartupUpdater final : public StartupUpdater {
 public:
  explicit NoStartupUpdater(System& system) : system_(system) {}

  std::optional<PendingUpdate> StartupCheck() override;
  bool Handoff(const PendingUpdate& pending) override;
  int RunUpdaterMode(const std::vector<std::string>& args) override;

 private:
  System& system_;
};

}  // namespace zarn
