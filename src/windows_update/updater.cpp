#include "windows_update/updater.h"

#include <system_error>
#include <utility>

#include "windows_update/update_enrolment.h"
#include "windows_update/update_handoff.h"
#include "windows_update/update_staging.h"

namespace zarn {

Updater::Updater(System& host, UpdateSystem& system, HttpClient& http, UpdaterSettings settings)
    : host_(host), system_(system), http_(http), settings_(std::move(settings)) {}

Updater::~Updater() {
  StopWorker();
  FlushWorkerLog();
}

UpdateCheckContext Updater::CheckContext(std::function<void(const std::string&)> log,
                                         const std::atomic<bool>* cancelled) const {
  const std::optional<std::string> root = host_.LocalAppDataDir();
  return UpdateCheckContext{
      .system = system_,
      .http = http_,
      .log = std::move(log),
      .origin = settings_.origin,
      .updates_dir = root.has_value() && !root->empty() ? UpdatesDir(*root) : std::string(),
      .trust = *settings_.trust,
      .running_version = settings_.running_version,
      .cancelled = cancelled};
}

std::optional<PendingUpdate> Updater::StartupCheck() {
  return CheckForUpdate(
      CheckContext([this](const std::string& line) { host_.Log(line); }, nullptr));
}

bool Updater::Handoff(const PendingUpdate& pending) {
  PendingUpdate update = pending;
  return LaunchUpdater(system_, host_, update, settings_.origin);
}

int Updater::RunUpdaterMode(const std::vector<std::string>& args) {
  return RunUpdater(UpdaterModeContext{.system = system_,
                                       .host = host_,
                                       .trust = *settings_.trust,
                                       .running_version = settings_.running_version,
                                       .origin = settings_.origin},
                    args);
}

void Updater::AttachEventLoop(EventLoop* loop) {
  if (loop == nullptr) {
    StopWorker();
    FlushWorkerLog();
    checking_ = false;
    return;
  }
  std::lock_guard lock(post_mutex_);
  loop_ = loop;
}

void Updater::StopWorker() {
  cancel_ = true;
  {
    std::lock_guard lock(post_mutex_);
    loop_ = nullptr;
  }
  if (worker_.joinable()) worker_.join();
  cancel_ = false;
}

void Updater::FlushWorkerLog() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(log_mutex_);
    lines.swap(worker_log_);
  }
  for (const std::string& line : lines) host_.Log(line);
}

bool Updater::Enrolled() const {
  if (!enrolled_.has_value()) enrolled_ = EnrolledInstallation(system_).has_value();
  return *enrolled_;
}

std::optional<std::string> Updater::PendingVersion() const {
  if (!pending_.has_value()) return std::nullopt;
  return pending_->version;
}

bool Updater::OnCheckUpdate(bool updates_enabled) {
  if (!Enrolled() || !updates_enabled) return false;
  if (checking_ || pending_.has_value()) return false;
  const auto now = system_.MonotonicNow();
  if (last_check_start_.has_value() && now - *last_check_start_ < kCheckUpdateSpacing) {
    return false;
  }
  {
    std::lock_guard lock(post_mutex_);
    if (loop_ == nullptr) {
      host_.Log("zarn: update check refused: no event loop is attached");
      return false;
    }
  }
  // The previous worker has posted its result already; only its exit is left.
  if (worker_.joinable()) worker_.join();
  UpdateCheckContext context = CheckContext(
      [this](const std::string& line) {
        std::lock_guard lock(log_mutex_);
        worker_log_.push_back(line);
      },
      &cancel_);
  try {
    worker_ = std::thread([this, context = std::move(context)] {
      std::optional<PendingUpdate> result = CheckForUpdate(context);
      std::lock_guard lock(post_mutex_);
      if (loop_ != nullptr) {
        loop_->Post(UpdateChecked{.update = std::move(result)});
      }
    });
  } catch (const std::system_error& error) {
    // No worker, no check: nothing is checking and the spacing is not used up.
    host_.Log(std::string("zarn: update check refused: no worker thread: ") + error.what());
    return false;
  }
  checking_ = true;
  last_check_start_ = now;
  return true;
}

void Updater::OnUpdateChecked(std::optional<PendingUpdate> result, bool updates_enabled) {
  FlushWorkerLog();
  checking_ = false;
  pending_ = updates_enabled ? std::move(result) : std::nullopt;
}

bool Updater::OnApplyUpdate() {
  if (!pending_.has_value()) return false;
  // No longer pending, whatever the launcher reports.
  PendingUpdate update = std::move(*pending_);
  pending_.reset();
  return LaunchUpdater(system_, host_, update, settings_.origin);
}

}  // namespace zarn
