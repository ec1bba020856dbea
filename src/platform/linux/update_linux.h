// The updater's ports on Linux, and the updater the zarn executable runs.
//
// How the Windows rules map here: "elevated" is an effective user id of 0;
// the installation's executable is "zarn"; the app process is watched
// through a pidfd, so a reused process id is never mistaken for it; the
// installer is copied into a sealed memfd that is verified and executed, so
// nothing done to the file on disk afterwards changes what runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host_core/ports.h"
#include "platform/linux/update_library_loader.h"
#include "windows_update/startup_update.h"
#include "windows_update/update_ports.h"
#include "windows_update/updater.h"

namespace zarn::linux_backend {

class LinuxUpdateSystem final : public UpdateSystem {
 public:
  // The host's own file port: the updater keeps its files the same way.
  LinuxUpdateSystem(FilePort& files, UpdateCrypto& crypto) : files_(files), crypto_(crypto) {}

  bool Elevated() override;
  Result<std::string> ExecutablePath() override;
  std::uint32_t ProcessId() override;
  std::string InstalledExecutableName() const override { return "zarn"; }
  FilePort& files() override { return files_; }
  Result<std::unique_ptr<HeldInstaller>> HoldInstaller(const std::string& path,
                                                       std::uint64_t max_bytes) override;
  FileTime Now() override;
  Status RandomBytes(std::uint8_t* out, std::size_t size) override;
  UpdateCrypto& crypto() override { return crypto_; }
  Result<std::unique_ptr<ChildProcess>> Start(
      const std::string& program, const std::vector<std::string>& args,
      const std::vector<std::pair<std::string, std::string>>& environment) override;
  Result<std::unique_ptr<ChildProcess>> StartInstaller(
      HeldInstaller& installer, const std::string& path,
      const std::vector<std::string>& args) override;
  Result<std::unique_ptr<WatchedProcess>> OpenProcess(std::uint32_t pid) override;
  Status StartDetached(const std::string& program, const std::vector<std::string>& args) override;
  std::chrono::steady_clock::time_point MonotonicNow() override;
  void SleepFor(std::chrono::milliseconds duration) override;

 private:
  FilePort& files_;
  UpdateCrypto& crypto_;
};

// The service origin the updater checks against: the same setting, read the
// same way, as the program entry's (the "--origin" flag, else ZARN_ORIGIN,
// else the default). The entry refuses an invalid one before any check.
std::string UpdateOriginSetting(const std::vector<std::string>& args);

class LinuxUpdater final : public StartupUpdater {
 public:
  LinuxUpdater(System& host, const std::vector<std::string>& args);

  std::optional<PendingUpdate> StartupCheck() override { return updater_.StartupCheck(); }
  bool Handoff(const PendingUpdate& pending) override { return updater_.Handoff(pending); }
  int RunUpdaterMode(const std::vector<std::string>& args) override {
    return updater_.RunUpdaterMode(args);
  }
  UpdateController& Controller() override { return updater_; }

 private:
  LoadedUpdateLibrary library_;  // HTTP and crypto, loaded by the first check
  LinuxUpdateSystem system_;
  Updater updater_;
};

}  // namespace zarn::linux_backend
