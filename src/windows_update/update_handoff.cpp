#include "windows_update/update_handoff.h"

#include <charconv>
#include <memory>
#include <optional>

#include "host_core/command_line.h"
#include "host_core/origin.h"
#include "windows_update/update_download.h"
#include "windows_update/update_enrolment.h"
#include "windows_update/update_paths.h"
#include "windows_update/update_staging.h"
#include "windows_update/update_text.h"

namespace zarn {
namespace {

constexpr std::size_t kMaxVersionFileBytes = 4096;

std::optional<std::uint32_t> ParseProcessId(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint32_t pid = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return pid;
}

bool IsRegularFile(UpdateSystem& system, const std::string& path) {
  Result<FileMeta> meta = system.files().Metadata(path);
  return meta.ok() && meta->kind == FileKind::kRegular;
}

std::optional<Version> InstalledVersion(UpdateSystem& system, const std::string& install_dir) {
  Result<std::string> text = system.files().ReadFilePrefix(
      JoinPath(install_dir, kInstalledVersionFileName), kMaxVersionFileBytes + 1);
  if (!text.ok() || text->size() > kMaxVersionFileBytes) return std::nullopt;
  const std::optional<std::string_view> trimmed = TrimmedUtf8(*text);
  if (!trimmed.has_value()) return std::nullopt;
  return ParseVersion(*trimmed);
}

class UpdaterMode {
 public:
  explicit UpdaterMode(const UpdaterModeContext& context) : c_(context) {}
  void Run(const std::vector<std::string>& args);

 private:
  void Stop(const std::string& why) { c_.host.Log("zarn: updater: " + why + "; exiting"); }
  // The staging directory this copy runs from, when it is a staging
  // directory of this user's updates directory.
  std::optional<std::string> LocateStagingDir();

  const UpdaterModeContext& c_;
};

std::optional<std::string> UpdaterMode::LocateStagingDir() {
  Result<std::string> executable = c_.system.ExecutablePath();
  if (!executable.ok()) return std::nullopt;
  Result<std::string> staging = c_.system.files().CanonicalPath(ParentPath(*executable));
  if (!staging.ok() || !IsStagingName(FileName(*staging))) return std::nullopt;
  const std::optional<std::string> root = c_.host.LocalAppDataDir();
  if (!root.has_value() || root->empty()) return std::nullopt;
  Result<std::string> updates = c_.system.files().CanonicalPath(UpdatesDir(*root));
  Result<std::string> parent = c_.system.files().CanonicalPath(ParentPath(*staging));
  if (!updates.ok() || !parent.ok() || *updates != *parent) return std::nullopt;
  return *staging;
}

void UpdaterMode::Run(const std::vector<std::string>& args) {
  if (c_.system.Elevated()) return Stop("elevated");
  if (args.size() != 3 || args[0] != kHandoffFlag) return Stop("the arguments are not valid");
  const std::optional<std::uint32_t> pid = ParseProcessId(args[1]);
  if (!pid.has_value()) return Stop("the process id is not valid");
  const std::string& install_dir = args[2];
  if (!PathFromUtf8(install_dir).is_absolute() || !PassesInstallationTest(c_.system, install_dir)) {
    return Stop("not an installation: " + install_dir);
  }
  const std::optional<std::string> staging = LocateStagingDir();
  if (!staging.has_value()) return Stop("not running from a staging directory");

  Result<MutexOpen> lock = c_.host.OpenMutex(std::string(kUpdateMutexName));
  if (!lock.ok()) return Stop("the update lock failed: " + lock.error());
  if (lock->already_existed || lock->handle == nullptr) {
    return Stop("another updater is running");
  }
  Result<std::unique_ptr<WatchedProcess>> app = c_.system.OpenProcess(*pid);
  if (!app.ok()) return Stop("cannot open the app process: " + app.error());

  Result<std::string> body = c_.system.files().ReadFilePrefix(JoinPath(*staging, kManifestFileName),
                                                              kMaxManifestBytes + 1);
  if (!body.ok()) return Stop("cannot read the manifest: " + body.error());
  Result<ValidManifest> manifest =
      ValidateManifest(*body, c_.running_version, c_.trust, c_.system.crypto());
  if (!manifest.ok()) return Stop(manifest.error());

  // Held from verification until the installer has run, so what runs is
  // what was verified.
  const std::string installer_path = JoinPath(*staging, kInstallerFileName);
  const auto size = static_cast<std::uint64_t>(manifest->manifest.size);
  Result<std::unique_ptr<HeldInstaller>> installer = c_.system.HoldInstaller(installer_path, size);
  if (!installer.ok()) return Stop("cannot open the installer: " + installer.error());
  if (Status verified =
          VerifyInstallerFile(**installer, size, manifest->digest, c_.system.crypto());
      !verified.ok()) {
    return Stop(verified.error());
  }

  if (Status ready = c_.system.files().WriteFile(JoinPath(*staging, kReadyFileName), "");
      !ready.ok()) {
    return Stop("cannot write the ready marker: " + ready.error());
  }
  c_.host.Log("zarn: updater: ready; waiting for the app to exit");
  if (!(*app)->WaitForExit(kAppExitWaitLimit)) return Stop("the app did not exit");

  const std::optional<Version> installed = InstalledVersion(c_.system, install_dir);
  if (installed.has_value() && *installed < manifest->version) {
    c_.host.Log("zarn: updater: installing " + manifest->manifest.version);
    Result<std::unique_ptr<ChildProcess>> run =
        c_.system.StartInstaller(**installer, installer_path, InstallerArguments(install_dir));
    if (run.ok()) {
      (*run)->Wait();
    } else {
      c_.host.Log("zarn: updater: the installer did not start: " + run.error());
    }
  } else {
    c_.host.Log("zarn: updater: the installed version is not older; not installing");
  }

  installer->reset();
  CleanupStagingDir(c_.system, *staging, /*everything=*/false);
  lock->handle.reset();
  const std::string app_path = JoinPath(install_dir, c_.system.InstalledExecutableName());
  std::vector<std::string> relaunch_args{std::string(kResumeFlag)};
  if (ValidateOrigin(c_.origin).ok()) {
    relaunch_args.insert(relaunch_args.end(), {std::string(kOriginFlag), std::string(c_.origin)});
  }
  if (Status relaunched = c_.system.StartDetached(app_path, relaunch_args); !relaunched.ok()) {
    return Stop("the relaunch failed: " + relaunched.error());
  }
  c_.host.Log("zarn: updater: relaunched " + app_path);
}

}  // namespace

std::vector<std::string> InstallerArguments(const std::string& install_dir) {
  std::vector<std::string> args(std::begin(kInstallerSwitches), std::end(kInstallerSwitches));
  args.push_back("/DIR=" + install_dir);
  return args;
}

bool LaunchUpdater(UpdateSystem& system, System& host, PendingUpdate& pending,
                   std::string_view origin) {
  const std::string updater = JoinPath(pending.staging_dir, kUpdaterFileName);
  Result<std::unique_ptr<ChildProcess>> child = system.Start(
      updater, {std::string(kHandoffFlag), std::to_string(system.ProcessId()), pending.install_dir},
      {{std::string(kOriginEnvironmentVariable), std::string(origin)}});
  if (!child.ok()) {
    host.Log("zarn: the updater did not start: " + child.error());
    return false;
  }
  const std::string ready = JoinPath(pending.staging_dir, kReadyFileName);
  const auto deadline = system.MonotonicNow() + kReadyWaitLimit;
  for (;;) {
    if (IsRegularFile(system, ready)) {
      pending.handed_off = true;
      return true;  // the child runs on; only our handles go
    }
    if ((*child)->HasExited()) {
      host.Log("zarn: the updater ended without being ready");
      break;
    }
    if (system.MonotonicNow() >= deadline) {
      host.Log("zarn: the updater was not ready in time");
      break;
    }
    system.SleepFor(kReadyPollPeriod);
  }
  (*child)->Terminate();
  (*child)->Wait();
  return false;
}

int RunUpdater(const UpdaterModeContext& context, const std::vector<std::string>& args) {
  UpdaterMode(context).Run(args);
  return 0;
}

}  // namespace zarn
