// The updater's start-up turn, as app-mode start-up sees it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host_core/pending_update.h"
#include "windows_update/update_controller.h"

namespace zarn {

class StartupUpdater {
 public:
  virtual ~StartupUpdater() = default;
  // The start-up update check; never fails start-up (no update on failure).
  virtual std::optional<PendingUpdate> StartupCheck() = 0;
  // The handoff launcher: true when the updater took over.
  virtual bool Handoff(const PendingUpdate& pending) = 0;
  // Updater mode (the copied executable started with the handoff flag);
  // returns the exit code, which is always 0.
  virtual int RunUpdaterMode(const std::vector<std::string>& args) = 0;
  // The running app's update state and Commands (see update_controller.h).
  virtual UpdateController& Controller() = 0;
};

}  // namespace zarn
