// A StartupUpdater for tests: answers as the test sets it up and records
// its calls in the platform's journal ("StartupCheck", "Handoff 0.2.7",
// "RunUpdaterMode").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/fake/no_startup_updater.h"
#include "windows_update/startup_update.h"

namespace zarn::fake {

class FakeStartupUpdater final : public StartupUpdater {
 public:
  explicit FakeStartupUpdater(Journal& journal) : journal_(journal) {}

  std::optional<PendingUpdate> pending;  // what the start-up check finds
  bool takes_over = false;               // what the handoff launcher reports
  std::vector<std::string> updater_mode_args;

  std::optional<PendingUpdate> StartupCheck() override;
  bool Handoff(const PendingUpdate& update) override;
  int RunUpdaterMode(const std::vector<std::string>& args) override;
  UpdateController& Controller() override { return controller_; }

 private:
  NoUpdateController controller_;
  Journal& journal_;
};

}  // namespace zarn::fake
