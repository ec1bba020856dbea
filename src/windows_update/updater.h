// The updater of a running app: the start-up turn (check, then handoff),
// updater mode, and the update state and Commands behind UpdateController.
// Everything but the check worker runs on the UI thread.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host_core/host_version.h"
#include "host_core/ports.h"
#include "windows_update/startup_update.h"
#include "windows_update/update_check.h"
#include "windows_update/update_manifest.h"
#include "windows_update/update_ports.h"

namespace zarn {

// A checkUpdate Command within this time of the last check's start is
// ignored.
inline constexpr std::chrono::seconds kCheckUpdateSpacing{300};

struct UpdaterSettings {
  std::string origin;  // the service origin setting
  const UpdateTrust* trust = &BuiltInUpdateTrust();
  std::string running_version = std::string(kHostVersion);
};

class Updater final : public StartupUpdater, public UpdateController {
 public:
  Updater(System& host, UpdateSystem& system, HttpClient& http, UpdaterSettings settings);
  // Stops a running check and waits for its worker.
  ~Updater() override;
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  // StartupUpdater
  std::optional<PendingUpdate> StartupCheck() override;
  bool Handoff(const PendingUpdate& pending) override;
  int RunUpdaterMode(const std::vector<std::string>& args) override;
  UpdateController& Controller() override { return *this; }

  // UpdateController
  void AttachEventLoop(EventLoop* loop) override;
  bool Enrolled() const override;
  bool Checking() const override { return checking_; }
  std::optional<std::string> PendingVersion() const override;
  bool OnCheckUpdate(bool updates_enabled) override;
  void OnUpdateChecked(std::optional<PendingUpdate> result, bool updates_enabled) override;
  bool OnApplyUpdate() override;
  void DropPending() override { pending_.reset(); }

 private:
  UpdateCheckContext CheckContext(std::function<void(const std::string&)> log,
                                  const std::atomic<bool>* cancelled) const;
  void StopWorker();
  void FlushWorkerLog();

  System& host_;
  UpdateSystem& system_;
  HttpClient& http_;
  const UpdaterSettings settings_;

  mutable std::optional<bool> enrolled_;  // decided on first use
  bool checking_ = false;
  std::optional<std::chrono::steady_clock::time_point> last_check_start_;
  std::optional<PendingUpdate> pending_;

  // The worker posts under post_mutex_, so detaching the loop and posting
  // never overlap.
  std::mutex post_mutex_;
  EventLoop* loop_ = nullptr;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
  // The worker's log lines, handed to the host's log on the UI thread.
  std::mutex log_mutex_;
  std::vector<std::string> worker_log_;
};

}  // namespace zarn
