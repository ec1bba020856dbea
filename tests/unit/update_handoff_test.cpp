#include "windows_update/update_handoff.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "update_test_support.h"

namespace zarn {
namespace {

using testing::kInstallDir;
using testing::kUpdatesDir;

const std::string kStaging = std::string(kUpdatesDir) + "/0123456789abcdef0123456789abcdef";
const std::string kUpdater = kStaging + "/updater.exe";
const std::string kReady = kStaging + "/ready";
const std::string kInstallerPath = kStaging + "/Zarn-Setup-Windows-x64.exe";
const std::string kManifestPath = kStaging + "/windows-x64.json";
constexpr std::uint32_t kAppPid = 4242;
constexpr char kOrigin[] = "http://127.0.0.1:8123";

// --------------------------------------------------------------- launcher

struct LauncherFixture {
  LauncherFixture() {
    system.AddFile(kUpdater, "copy");
    pending.version = "0.2.7";
    pending.staging_dir = kStaging;
    pending.install_dir = kInstallDir;
  }
  // The updater writes its marker after this many polls of the app.
  void ReadyAfterSleeps(int count) {
    system.on_sleep = [this, count] {
      if (++sleeps == count) system.AddFile(kReady, "");
    };
  }
  std::chrono::milliseconds Waited() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        system.MonotonicNow() - std::chrono::steady_clock::time_point{});
  }

  fake::Journal journal;
  fake::FakeSystem host{journal};
  fake::FakeUpdateSystem system;
  PendingUpdate pending;
  int sleeps = 0;
};

TEST(LaunchUpdaterTest, StartsTheStagingCopyAndHandsOverOnceItIsReady) {
  LauncherFixture f;
  f.ReadyAfterSleeps(10);
  EXPECT_TRUE(LaunchUpdater(f.system, f.host, f.pending, kOrigin));
  EXPECT_TRUE(f.pending.handed_off);
  ASSERT_EQ(f.system.started.size(), 1u);
  const fake::FakeUpdateSystem::Started& updater = f.system.started[0];
  EXPECT_EQ(updater.program, kUpdater);
  EXPECT_EQ(updater.args, (std::vector<std::string>{"--zarn-update-handoff",
                                                    std::to_string(kAppPid), kInstallDir}));
  // The command line is fixed; the service origin goes in the environment.
  EXPECT_EQ(updater.environment,
            (std::vector<std::pair<std::string, std::string>>{{"ZARN_ORIGIN", kOrigin}}));
  EXPECT_FALSE(updater.terminated);  // it runs on after the app
  EXPECT_EQ(f.Waited(), std::chrono::milliseconds(10 * 25));
}

TEST(LaunchUpdaterTest, KillsAnUpdaterThatIsNotReadyWithinFourSeconds) {
  LauncherFixture f;
  EXPECT_FALSE(LaunchUpdater(f.system, f.host, f.pending, kOrigin));
  EXPECT_FALSE(f.pending.handed_off);
  EXPECT_TRUE(f.system.started[0].terminated);
  EXPECT_TRUE(f.system.started[0].waited);
  EXPECT_GE(f.Waited(), std::chrono::milliseconds(4000));
  EXPECT_LT(f.Waited(), std::chrono::milliseconds(4000 + 25));
}

TEST(LaunchUpdaterTest, StopsWaitingWhenTheUpdaterEnds) {
  LauncherFixture f;
  f.system.on_sleep = [&f] {
    if (++f.sleeps == 3) f.system.started[0].exited = true;
  };
  EXPECT_FALSE(LaunchUpdater(f.system, f.host, f.pending, kOrigin));
  EXPECT_EQ(f.Waited(), std::chrono::milliseconds(3 * 25));
  EXPECT_TRUE(f.system.started[0].waited);
}

TEST(LaunchUpdaterTest, AReadyMarkerThatIsNotARegularFileDoesNotCount) {
  LauncherFixture f;
  f.system.AddDirectory(kReady);
  EXPECT_FALSE(LaunchUpdater(f.system, f.host, f.pending, kOrigin));
  EXPECT_TRUE(f.system.started[0].terminated);
}

TEST(LaunchUpdaterTest, AnUpdaterThatCannotStartLeavesTheAppRunning) {
  LauncherFixture f;
  (void)f.system.RemoveFile(kUpdater);
  EXPECT_FALSE(LaunchUpdater(f.system, f.host, f.pending, kOrigin));
  EXPECT_TRUE(f.system.started.empty());
}

// ------------------------------------------------------------ updater mode

struct UpdaterFixture {
  UpdaterFixture() {
    testing::MakeInstallation(system);
    host.local_app_data = testing::kDataRoot;
    system.executable_path = kUpdater;
    system.AddFile(kUpdater, "copy");
    installer = "the new installer";
    system.AddFile(kInstallerPath, installer);
    system.AddFile(kManifestPath, signer.ManifestForInstaller("0.2.7", installer));
    system.other_processes[kAppPid] = true;  // the app exits when asked
    // The update lock must be held while the installer runs.
    system.on_start = [this](std::size_t) {
      lock_held_at_install = host.mutexes_held.contains(kLock);
    };
  }
  int Run(std::vector<std::string> args = {"--zarn-update-handoff", "4242", "/opt/zarn"}) {
    return RunUpdater(UpdaterModeContext{.system = system,
                                         .host = host,
                                         .trust = signer.trust(),
                                         .running_version = "0.2.6",
                                         .origin = origin},
                      args);
  }
  const fake::FakeUpdateSystem::Started* Installer() const {
    for (const auto& started : system.started) {
      if (started.from_held_installer) return &started;
    }
    return nullptr;
  }
  const fake::FakeUpdateSystem::Started* Relaunch() const {
    for (const auto& started : system.started) {
      if (started.detached) return &started;
    }
    return nullptr;
  }

  static constexpr char kLock[] = "Local\\Zarn.Desktop.Update.V1";
  fake::Journal journal;
  fake::FakeSystem host{journal};
  fake::FakeUpdateSystem system;
  testing::TestSigner signer;
  std::string installer;
  std::string origin = kOrigin;
  bool lock_held_at_install = false;
};

TEST(UpdaterModeTest, InstallsTheVerifiedInstallerSilentlyAndRelaunchesTheApp) {
  UpdaterFixture f;
  EXPECT_EQ(f.Run(), 0);

  EXPECT_EQ(f.system.exit_waits,
            std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(10000)});
  const auto* installer = f.Installer();
  ASSERT_NE(installer, nullptr);
  EXPECT_EQ(installer->program, kInstallerPath);
  EXPECT_EQ(installer->held_content, f.installer);  // what ran is what was verified
  EXPECT_EQ(installer->args,
            (std::vector<std::string>{"/SP-", "/SILENT", "/SUPPRESSMSGBOXES", "/NORESTART",
                                      "/NOCLOSEAPPLICATIONS", "/NORESTARTAPPLICATIONS",
                                      "/DIR=/opt/zarn"}));
  EXPECT_TRUE(installer->waited);
  EXPECT_TRUE(f.lock_held_at_install);

  // Cleaned up, except the running updater's own image and its directory.
  EXPECT_EQ(f.system.Below(kStaging), std::vector<std::string>{kUpdater});
  EXPECT_TRUE(f.host.mutexes_held.empty());
  EXPECT_TRUE(f.system.held_installers().empty());

  const auto* relaunch = f.Relaunch();
  ASSERT_NE(relaunch, nullptr);
  EXPECT_EQ(relaunch->program, "/opt/zarn/zarn.exe");
  // The relaunched app talks to the same service.
  EXPECT_EQ(relaunch->args,
            (std::vector<std::string>{"--zarn-update-resume", "--origin", kOrigin}));
}

TEST(UpdaterModeTest, RelaunchesWithoutAnOriginThatIsNotAllowed) {
  for (const std::string origin : {"", "http://example.com", "https://zarn.app/"}) {
    UpdaterFixture f;
    f.origin = origin;
    EXPECT_EQ(f.Run(), 0);
    const auto* relaunch = f.Relaunch();
    ASSERT_NE(relaunch, nullptr);
    EXPECT_EQ(relaunch->args, std::vector<std::string>{"--zarn-update-resume"}) << origin;
  }
}

TEST(UpdaterModeTest, GivesUpWithoutInstallingWhenTheAppDoesNotExitAfterReady) {
  UpdaterFixture f;
  f.system.other_processes[kAppPid] = false;  // the app never exits
  f.Run();
  EXPECT_EQ(f.system.FileContent(kReady), "");
  EXPECT_EQ(f.system.exit_waits.size(), 1u);
  // Gave up: nothing installed, no relaunch, the lock released.
  EXPECT_EQ(f.Installer(), nullptr);
  EXPECT_EQ(f.Relaunch(), nullptr);
  EXPECT_TRUE(f.host.mutexes_held.empty());
}

// Each case breaks one condition; updater mode must then do nothing at all.
struct RefusalCase {
  std::string name;
  std::function<void(UpdaterFixture&)> change;
  std::vector<std::string> args = {"--zarn-update-handoff", "4242", "/opt/zarn"};
};

class UpdaterModeRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(UpdaterModeRefusalTest, ExitsSilentlyWithoutReadyInstallOrRelaunch) {
  UpdaterFixture f;
  GetParam().change(f);
  const std::vector<std::string> before = f.system.Below("/");
  EXPECT_EQ(f.Run(GetParam().args), 0);
  EXPECT_EQ(f.system.Below("/"), before);  // no marker written, nothing cleaned up
  EXPECT_TRUE(f.system.started.empty());
  EXPECT_TRUE(f.host.mutexes_held.empty());
  EXPECT_TRUE(f.host.fatal_messages.empty());
}

const std::string kOutside = "/home/user/Downloads/0123456789abcdef0123456789abcdef";

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterModeRefusalTest,
    ::testing::Values(
        RefusalCase{"Elevated", [](UpdaterFixture& f) { f.system.elevated = true; }},
        RefusalCase{"MissingArgument", [](UpdaterFixture&) {}, {"--zarn-update-handoff", "4242"}},
        RefusalCase{"ExtraArgument",
                    [](UpdaterFixture&) {},
                    {"--zarn-update-handoff", "4242", "/opt/zarn", "x"}},
        RefusalCase{"PidNotDecimal",
                    [](UpdaterFixture&) {},
                    {"--zarn-update-handoff", "0x10", "/opt/zarn"}},
        RefusalCase{"PidTooLarge",
                    [](UpdaterFixture&) {},
                    {"--zarn-update-handoff", "4294967296", "/opt/zarn"}},
        RefusalCase{"RelativeInstallDir",
                    [](UpdaterFixture&) {},
                    {"--zarn-update-handoff", "4242", "opt/zarn"}},
        RefusalCase{
            "NotAnInstallation",
            [](UpdaterFixture& f) { (void)f.system.RemoveFile("/opt/zarn/windows-channel.txt"); }},
        RefusalCase{"StagingOutsideTheUpdatesDirectory",
                    [](UpdaterFixture& f) {
                      for (const char* name :
                           {"/updater.exe", "/Zarn-Setup-Windows-x64.exe", "/windows-x64.json"}) {
                        f.system.AddFile(kOutside + name, *f.system.FileContent(kStaging + name));
                      }
                      f.system.executable_path = kOutside + "/updater.exe";
                    }},
        // The name is checked on the resolved path, so a link does not help.
        RefusalCase{"StagingReachedThroughALink",
                    [](UpdaterFixture& f) {
                      for (const char* name :
                           {"/updater.exe", "/Zarn-Setup-Windows-x64.exe", "/windows-x64.json"}) {
                        f.system.AddFile("/tmp/other" + std::string(name),
                                         *f.system.FileContent(kStaging + name));
                      }
                      f.system.AddLink(
                          std::string(kUpdatesDir) + "/fedcba9876543210fedcba9876543210",
                          "/tmp/other");
                      f.system.executable_path = std::string(kUpdatesDir) +
                                                 "/fedcba9876543210fedcba9876543210/updater.exe";
                    }},
        RefusalCase{"StagingNameNotHex",
                    [](UpdaterFixture& f) {
                      const std::string dir =
                          std::string(kUpdatesDir) + "/not-a-staging-directory-name-00";
                      for (const char* name :
                           {"/updater.exe", "/Zarn-Setup-Windows-x64.exe", "/windows-x64.json"}) {
                        f.system.AddFile(dir + name, *f.system.FileContent(kStaging + name));
                      }
                      f.system.executable_path = dir + "/updater.exe";
                    }},
        RefusalCase{
            "AnotherUpdaterHoldsTheLock",
            [](UpdaterFixture& f) { f.host.mutexes_held_elsewhere.insert(UpdaterFixture::kLock); }},
        RefusalCase{"NoSuchAppProcess",
                    [](UpdaterFixture& f) { f.system.other_processes.clear(); }},
        RefusalCase{"ManifestNotNewerThanThisExecutable",
                    [](UpdaterFixture& f) {
                      f.system.AddFile(kManifestPath,
                                       f.signer.ManifestForInstaller("0.2.6", f.installer));
                    }},
        RefusalCase{"ManifestSignedByAnotherKey",
                    [](UpdaterFixture& f) {
                      const testing::TestSigner other;
                      f.system.AddFile(kManifestPath,
                                       other.ManifestForInstaller("0.2.7", f.installer));
                    }},
        RefusalCase{
            "InstallerChangedAfterDownload",
            [](UpdaterFixture& f) { f.system.AddFile(kInstallerPath, "the new installes"); }},
        RefusalCase{"InstallerMissing",
                    [](UpdaterFixture& f) { (void)f.system.RemoveFile(kInstallerPath); }}),
    [](const auto& param_info) { return param_info.param.name; });

// Whether the installer runs depends on the installed version; the app is
// relaunched either way.
struct InstalledVersionCase {
  std::string name;
  std::optional<std::string> version_file;
  bool installs;
};

class InstalledVersionTest : public ::testing::TestWithParam<InstalledVersionCase> {};

TEST_P(InstalledVersionTest, RunsTheInstallerOnlyOverAnOlderVersionAndRelaunchesAnyway) {
  UpdaterFixture f;
  const std::string path = "/opt/zarn/windows-version.txt";
  (void)f.system.RemoveFile(path);
  if (GetParam().version_file.has_value()) f.system.AddFile(path, *GetParam().version_file);
  f.Run();
  EXPECT_EQ(f.Installer() != nullptr, GetParam().installs);
  EXPECT_NE(f.Relaunch(), nullptr);
  EXPECT_FALSE(f.system.Exists(kInstallerPath));
}

INSTANTIATE_TEST_SUITE_P(Cases, InstalledVersionTest,
                         ::testing::Values(InstalledVersionCase{"Older", "0.2.6", true},
                                           InstalledVersionCase{"OlderWithTrailingLineFeed",
                                                                "0.2.6\n", true},
                                           InstalledVersionCase{"Same", "0.2.7", false},
                                           InstalledVersionCase{"Newer", "0.3.0", false},
                                           InstalledVersionCase{"LeadingLetter", "v0.2.6", false},
                                           InstalledVersionCase{"Missing", std::nullopt, false}),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace zarn
