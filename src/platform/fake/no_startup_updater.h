// An updater that never updates, for tests where updates do not matter:
// start-up finds nothing to install and updater mode does nothing. The zarn
// executable runs the real updater (windows_update/updater.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host_core/ports.h"
#include "windows_update/startup_update.h"

namespace zarn::fake {

// Not enrolled: checks never start and nothing is ever pending.
class NoUpdateController final : public UpdateController {
 public:
  // No check ever runs, so nothing is posted.
  void AttachEventLoop(EventLoop* /*loop*/) override {}
  bool Enrolled() const override { return false; }
  bool Checking() const override { return false; }
  std::optional<std::string> PendingVersion() const override { return std::nullopt; }
  bool OnCheckUpdate(bool /*updates_enabled*/) override { return false; }
  void OnUpdateChecked(std::optional<PendingUpdate> /*result*/, bool /*updates_enabled*/) override {
  }
  bool OnApplyUpdate() override { return false; }
  void DropPending() override {}
};

class NoStartupUpdater final : public StartupUpdater {
 public:
  explicit NoStartupUpdater(System& system) : system_(system) {}

  std::optional<PendingUpdate> StartupCheck() override;
  bool Handoff(const PendingUpdate& pending) override;
  int RunUpdaterMode(const std::vector<std::string>& args) override;
  UpdateController& Controller() override { return controller_; }

 private:
  System& system_;
  NoUpdateController controller_;
};

}  // namespace zarn::fake
