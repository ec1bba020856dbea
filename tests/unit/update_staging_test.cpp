#include "windows_update/update_staging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update_test_support.h"
#include "windows_update/update_enrolment.h"

namespace zarn {
namespace {

using testing::kUpdatesDir;

constexpr FileTime kDay = FileTime{86'400} * kFileTimePerSecond;
const std::string kName = "0123456789abcdef0123456789abcdef";

std::string Dir(const std::string& name) { return std::string(kUpdatesDir) + "/" + name; }

TEST(UpdatesDirTest, LiesUnderTheDataRoot) {
  EXPECT_EQ(UpdatesDir("/home/user/.local/share"), "/home/user/.local/share/Zarn/updates");
}

// One staging-directory candidate and whether the sweep removes it.
struct SweepCase {
  std::string name;
  std::function<void(fake::FakeUpdateSystem&)> make;  // builds Dir(kName) or a variant
  bool removed;
};

void StagingWithManifestAge(fake::FakeUpdateSystem& system, const std::string& dir, FileTime age) {
  system.AddFile(dir + "/updater.exe", "copy");
  system.AddFile(dir + "/Zarn-Setup-Windows-x64.exe", "installer");
  system.AddFileAt(dir + "/windows-x64.json", "{}", system.now - age);
}

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, RemovesOnlyStaleRealStagingDirectories) {
  fake::FakeUpdateSystem system;
  system.AddDirectory(kUpdatesDir);
  GetParam().make(system);
  const std::vector<std::string> before = system.Below(kUpdatesDir);
  const std::size_t removed = SweepStagingDirs(system, kUpdatesDir);
  if (GetParam().removed) {
    EXPECT_EQ(removed, 1u);
    EXPECT_TRUE(system.Below(kUpdatesDir).empty());
  } else {
    EXPECT_EQ(removed, 0u);
    EXPECT_EQ(system.Below(kUpdatesDir), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepTest,
    ::testing::Values(
        SweepCase{"NoManifest",
                  [](auto& s) { s.AddFile(Dir(kName) + "/Zarn-Setup-Windows-x64.exe", "partial"); },
                  true},
        SweepCase{"EmptyDirectory", [](auto& s) { s.AddDirectory(Dir(kName)); }, true},
        SweepCase{"ManifestExactlyADayOld",
                  [](auto& s) { StagingWithManifestAge(s, Dir(kName), kDay); }, true},
        SweepCase{"ManifestOlder", [](auto& s) { StagingWithManifestAge(s, Dir(kName), 3 * kDay); },
                  true},
        SweepCase{"UpperCaseName",
                  [](auto& s) {
                    StagingWithManifestAge(s, Dir("0123456789ABCDEF0123456789ABCDEF"), kDay);
                  },
                  true},
        SweepCase{"ManifestJustUnderADayOld",
                  [](auto& s) { StagingWithManifestAge(s, Dir(kName), kDay - 1); }, false},
        SweepCase{"ManifestInTheFuture",
                  [](auto& s) { StagingWithManifestAge(s, Dir(kName), -kFileTimePerSecond); },
                  false},
        SweepCase{"ManifestIsADirectory",
                  [](auto& s) { s.AddDirectory(Dir(kName) + "/windows-x64.json"); }, false},
        SweepCase{"ManifestIsALink",
                  [](auto& s) {
                    s.AddFile("/elsewhere/m.json", "{}");
                    s.AddLink(Dir(kName) + "/windows-x64.json", "/elsewhere/m.json");
                  },
                  false},
        SweepCase{"NameTooShort", [](auto& s) { s.AddDirectory(Dir(kName.substr(1))); }, false},
        SweepCase{"NameNotHex",
                  [](auto& s) { s.AddDirectory(Dir("0123456789abcdef0123456789abcdeg")); }, false},
        SweepCase{"LinkWithAStagingName",
                  [](auto& s) {
                    s.AddDirectory("/elsewhere/stage");
                    s.AddLink(Dir(kName), "/elsewhere/stage");
                  },
                  false},
        SweepCase{"FileWithAStagingName", [](auto& s) { s.AddFile(Dir(kName), "x"); }, false}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(SweepTest, KeepsADirectoryWithUnknownFilesButEmptiesIt) {
  fake::FakeUpdateSystem system;
  system.AddFile(Dir(kName) + "/updater.exe", "copy");
  system.AddFile(Dir(kName) + "/ready", "");
  system.AddFile(Dir(kName) + "/notes.txt", "mine");
  EXPECT_EQ(SweepStagingDirs(system, kUpdatesDir), 1u);
  EXPECT_EQ(system.Below(kUpdatesDir),
            (std::vector<std::string>{Dir(kName), Dir(kName) + "/notes.txt"}));
}

TEST(SweepTest, StopsAfter32RemovalsInDirectoryOrder) {
  fake::FakeUpdateSystem system;
  for (int i = 0; i < 40; ++i) {
    char name[33];
    std::snprintf(name, sizeof name, "%032x", i);
    system.AddDirectory(Dir(name));
  }
  EXPECT_EQ(SweepStagingDirs(system, kUpdatesDir), 32u);
  const std::vector<std::string> left = system.Below(kUpdatesDir);
  ASSERT_EQ(left.size(), 8u);
  EXPECT_EQ(left.front(), Dir("00000000000000000000000000000020"));
}

TEST(CreateStagingDirTest, NamesItBy16RandomBytesInLowerCaseHex) {
  fake::FakeUpdateSystem system;
  Result<std::string> dir = CreateStagingDir(system, kUpdatesDir);
  ASSERT_TRUE(dir.ok()) << dir.error();
  // The fake's random bytes are a0 a1 ... af.
  EXPECT_EQ(*dir, Dir("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"));
  EXPECT_EQ(system.Metadata(*dir)->kind, FileKind::kDirectory);
}

TEST(CreateStagingDirTest, FailsWithoutRandomBytes) {
  fake::FakeUpdateSystem system;
  system.random_failure = "no entropy";
  EXPECT_FALSE(CreateStagingDir(system, kUpdatesDir).ok());
  EXPECT_FALSE(system.Exists(kUpdatesDir));
}

TEST(CleanupStagingDirTest, KeepsTheUpdaterAndTheDirectoryUnlessEverythingIsAsked) {
  for (const bool everything : {false, true}) {
    fake::FakeUpdateSystem system;
    for (const char* file :
         {"Zarn-Setup-Windows-x64.exe", "windows-x64.json", "ready", "updater.exe"}) {
      system.AddFile(Dir(kName) + "/" + file, "x");
    }
    CleanupStagingDir(system, Dir(kName), everything);
    if (everything) {
      EXPECT_FALSE(system.Exists(Dir(kName)));
    } else {
      EXPECT_EQ(system.Below(Dir(kName)), std::vector<std::string>{Dir(kName) + "/updater.exe"});
    }
  }
}

// ------------------------------------------------------------- enrolment

struct EnrolmentCase {
  std::string name;
  std::function<void(fake::FakeUpdateSystem&)> change;  // applied to a good installation
  bool enrolled;
};

class EnrolmentTest : public ::testing::TestWithParam<EnrolmentCase> {};

TEST_P(EnrolmentTest, NeedsAnUnelevatedInstalledExecutableInAMarkedDirectory) {
  fake::FakeUpdateSystem system;
  testing::MakeInstallation(system);
  GetParam().change(system);
  const std::optional<Installation> installation = EnrolledInstallation(system);
  ASSERT_EQ(installation.has_value(), GetParam().enrolled);
  if (installation.has_value()) {
    EXPECT_EQ(installation->dir, testing::kInstallDir);
    EXPECT_EQ(installation->executable_path, system.executable_path);
  }
}

const std::string kMarker = std::string(testing::kInstallDir) + "/windows-channel.txt";

INSTANTIATE_TEST_SUITE_P(
    Cases, EnrolmentTest,
    ::testing::Values(
        EnrolmentCase{"Installed", [](auto&) {}, true},
        EnrolmentCase{"Elevated", [](auto& s) { s.elevated = true; }, false},
        EnrolmentCase{"NameInOtherCase", [](auto& s) { s.executable_path = "/opt/zarn/ZARN.EXE"; },
                      true},
        EnrolmentCase{"OtherName", [](auto& s) { s.executable_path = "/opt/zarn/zarn-dev.exe"; },
                      false},
        EnrolmentCase{"ExecutableIsALink",
                      [](auto& s) {
                        (void)s.RemoveFile("/opt/zarn/zarn.exe");
                        s.AddFile("/build/zarn.exe", "dev build");
                        s.AddLink("/opt/zarn/zarn.exe", "/build/zarn.exe");
                      },
                      false},
        EnrolmentCase{"ExecutableIsADirectory",
                      [](auto& s) {
                        (void)s.RemoveFile("/opt/zarn/zarn.exe");
                        s.AddDirectory("/opt/zarn/zarn.exe");
                      },
                      false},
        EnrolmentCase{"NoMarker", [](auto& s) { (void)s.RemoveFile(kMarker); }, false},
        EnrolmentCase{
            "MarkerWithSurroundingWhiteSpace",
            [](auto& s) { s.AddFile(kMarker, " \t\xC2\xA0Zarn Windows x64 installation\n\n"); },
            true},
        EnrolmentCase{"MarkerInOtherCase",
                      [](auto& s) { s.AddFile(kMarker, "zarn windows x64 installation"); }, false},
        EnrolmentCase{
            "MarkerWithMore",
            [](auto& s) { s.AddFile(kMarker, "Zarn Windows x64 installation (portable)"); }, false},
        EnrolmentCase{"MarkerNotUtf8",
                      [](auto& s) { s.AddFile(kMarker, "Zarn Windows x64 installation\xFF"); },
                      false}),
    [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace zarn
