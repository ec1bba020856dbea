// An updater that never updates: start-up finds nothing to install and
// updater mode does nothing. Tests use it where updates do not matter; the
// zarn executable runs the real one (updater.h).
#pragma once

#include "host_core/ports.h"
#include "windows_update/startup_update.h"

namespace zarn {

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

}  // namespace zarn
