#include "windows_update/update_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "update_test_support.h"
#include "windows_update/update_staging.h"

namespace zarn {
namespace {

using testing::kUpdatesDir;

constexpr char kOrigin[] = "http://127.0.0.1:8750";
const std::string kManifestUrl = std::string(kOrigin) + "/downloads/update/windows-x64.json";
const std::string kInstallerUrl =
    std::string(kOrigin) + "/downloads/windows/0.2.7/Zarn-Setup-Windows-x64.exe";
// The fake's first random bytes name the first staging directory.
const std::string kStaging = std::string(kUpdatesDir) + "/a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";

fake::FakeHttpAnswer Ok(std::string body) {
  fake::FakeHttpAnswer answer;
  answer.body = std::move(body);
  return answer;
}

struct CheckFixture {
  CheckFixture() {
    testing::MakeInstallation(system);
    installer.assign(100'000, 'i');
    installer[777] = 'x';
  }

  std::optional<PendingUpdate> Run(const std::string& origin = kOrigin) {
    return CheckForUpdate(
        UpdateCheckContext{.system = system,
                           .http = http,
                           .log = [this](const std::string& line) { log.push_back(line); },
                           .origin = origin,
                           .updates_dir = kUpdatesDir,
                           .trust = signer.trust(),
                           .running_version = "0.2.6",
                           .cancelled = nullptr});
  }
  void AnnounceAndServe(const std::string& manifest) {
    http.Answer(kManifestUrl, Ok(manifest));
    http.Answer(kInstallerUrl, Ok(installer));
  }
  std::string Log() const {
    std::string all;
    for (const std::string& line : log) all += line + "\n";
    return all;
  }

  fake::FakeUpdateSystem system;
  fake::FakeHttpClient http;
  testing::TestSigner signer;
  std::string installer;
  std::vector<std::string> log;
};

TEST(UpdateCheckTest, StagesAVerifiedInstallerWithItsManifestAndTheUpdater) {
  CheckFixture f;
  // Padded so that the stored copy must be the bytes received, not a re-encoding.
  const std::string manifest = f.signer.ManifestForInstaller("0.2.7", f.installer) + "\n  ";
  f.AnnounceAndServe(manifest);

  const std::optional<PendingUpdate> pending = f.Run();
  ASSERT_TRUE(pending.has_value()) << f.Log();
  EXPECT_EQ(pending->version, "0.2.7");
  EXPECT_EQ(pending->size, f.installer.size());
  EXPECT_EQ(pending->sha256, testing::Sha256Of(f.installer));
  EXPECT_EQ(pending->staging_dir, kStaging);
  EXPECT_EQ(pending->install_dir, testing::kInstallDir);
  EXPECT_EQ(pending->executable_path, testing::kExecutable);
  EXPECT_FALSE(pending->handed_off);

  EXPECT_EQ(f.system.FileContent(kStaging + "/windows-x64.json"), manifest);
  EXPECT_EQ(f.system.FileContent(kStaging + "/Zarn-Setup-Windows-x64.exe"), f.installer);
  EXPECT_EQ(f.system.FileContent(kStaging + "/updater.exe"), "the app itself");

  const std::vector<fake::FakeHttpClient::Seen> requests = f.http.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].url, kManifestUrl);
  EXPECT_EQ(requests[0].time_limit, std::chrono::milliseconds(3000));
  EXPECT_EQ(requests[1].url, kInstallerUrl);
  EXPECT_EQ(requests[1].time_limit, std::chrono::milliseconds(25000));
}

TEST(UpdateCheckTest, AllowsPlainHttpOnlyForALoopbackOrigin) {
  for (const std::string& origin :
       std::vector<std::string>{"http://127.0.0.1:8750", "https://zarn.app"}) {
    CheckFixture f;
    f.Run(origin);
    ASSERT_EQ(f.http.requests().size(), 1u);
    EXPECT_EQ(f.http.requests()[0].allow_http, origin.starts_with("http://")) << origin;
  }
}

TEST(UpdateCheckTest, RefusesAnOriginThatIsNotAllowed) {
  CheckFixture f;
  EXPECT_FALSE(f.Run("http://example.com").has_value());
  EXPECT_TRUE(f.http.requests().empty());
}

TEST(UpdateCheckTest, AnInstallationThatIsNotEnrolledNeverTouchesTheNetworkOrDisk) {
  for (const bool elevated : {true, false}) {
    CheckFixture f;
    f.system.elevated = elevated;
    if (!elevated) (void)f.system.RemoveFile("/opt/zarn/windows-channel.txt");
    f.AnnounceAndServe(f.signer.ManifestForInstaller("0.2.7", f.installer));
    EXPECT_FALSE(f.Run().has_value());
    EXPECT_TRUE(f.http.requests().empty());
    EXPECT_FALSE(f.system.Exists(kUpdatesDir));
  }
}

// A manifest that is refused ends the check before the installer is asked for.
struct RefusedCase {
  std::string name;
  std::function<fake::FakeHttpAnswer(const CheckFixture&)> manifest;
};

class RefusedManifestTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedManifestTest, EndsTheCheckWithNothingDownloaded) {
  CheckFixture f;
  f.http.Answer(kManifestUrl, GetParam().manifest(f));
  f.http.Answer(kInstallerUrl, Ok(f.installer));
  EXPECT_FALSE(f.Run().has_value());
  EXPECT_EQ(f.http.urls(), std::vector<std::string>{kManifestUrl});
  // What a failed check leaves has no manifest, so the next sweep takes it.
  EXPECT_FALSE(f.system.Exists(kStaging + "/windows-x64.json"));
}

std::string SignatureDigitChanged(std::string body) {
  const std::size_t at = body.find("\"signature\":\"") + 13;
  body[at] = body[at] == 'a' ? 'b' : 'a';
  return body;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedManifestTest,
    ::testing::Values(RefusedCase{"WrongSignature",
                                  [](const CheckFixture& f) {
                                    return Ok(SignatureDigitChanged(
                                        f.signer.ManifestForInstaller("0.2.7", f.installer)));
                                  }},
                      RefusedCase{"NotNewer",
                                  [](const CheckFixture& f) {
                                    return Ok(f.signer.ManifestForInstaller("0.2.6", f.installer));
                                  }},
                      RefusedCase{"Over8192Bytes",
                                  [](const CheckFixture& f) {
                                    std::string body =
                                        f.signer.ManifestForInstaller("0.2.7", f.installer);
                                    body.resize(8193, ' ');
                                    return Ok(body);
                                  }},
                      RefusedCase{"NotFound",
                                  [](const CheckFixture& f) {
                                    fake::FakeHttpAnswer answer =
                                        Ok(f.signer.ManifestForInstaller("0.2.7", f.installer));
                                    answer.status = 404;
                                    return answer;
                                  }},
                      RefusedCase{"Redirected",
                                  [](const CheckFixture& f) {
                                    fake::FakeHttpAnswer answer =
                                        Ok(f.signer.ManifestForInstaller("0.2.7", f.installer));
                                    answer.status = 302;
                                    return answer;
                                  }},
                      RefusedCase{"TransportError",
                                  [](const CheckFixture&) {
                                    fake::FakeHttpAnswer answer;
                                    answer.fails_with = "timed out";
                                    return answer;
                                  }}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(UpdateCheckTest, AcceptsAManifestOfExactly8192BytesReadInSmallSteps) {
  CheckFixture f;
  std::string body = f.signer.ManifestForInstaller("0.2.7", f.installer);
  body.resize(8192, ' ');
  fake::FakeHttpAnswer answer = Ok(body);
  answer.bytes_per_read = 100;
  f.http.Answer(kManifestUrl, answer);
  f.http.Answer(kInstallerUrl, Ok(f.installer));
  ASSERT_TRUE(f.Run().has_value()) << f.Log();
  EXPECT_EQ(f.system.FileContent(kStaging + "/windows-x64.json"), body);
}

TEST(UpdateCheckTest, AnInstallerThatDoesNotMatchIsNotStaged) {
  for (const std::string& sent : {std::string(100'001, 'i'), std::string(99'999, 'i')}) {
    CheckFixture f;
    f.http.Answer(kManifestUrl, Ok(f.signer.ManifestForInstaller("0.2.7", f.installer)));
    f.http.Answer(kInstallerUrl, Ok(sent));
    EXPECT_FALSE(f.Run().has_value());
    EXPECT_FALSE(f.system.Exists(kStaging + "/windows-x64.json"));
    EXPECT_FALSE(f.system.Exists(kStaging + "/updater.exe"));
  }
}

TEST(UpdateCheckTest, SweepsStaleStagingDirectoriesBeforeMakingANewOne) {
  CheckFixture f;
  const std::string stale = std::string(kUpdatesDir) + "/ffffffffffffffffffffffffffffffff";
  f.system.AddFile(stale + "/updater.exe", "old copy");
  f.AnnounceAndServe(f.signer.ManifestForInstaller("0.2.7", f.installer));
  ASSERT_TRUE(f.Run().has_value()) << f.Log();
  EXPECT_FALSE(f.system.Exists(stale));
}

TEST(UpdateCheckTest, EndsWhenTheUpdatesDirectoryCannotBeMade) {
  CheckFixture f;
  f.system.failing_paths.insert(kUpdatesDir);
  f.AnnounceAndServe(f.signer.ManifestForInstaller("0.2.7", f.installer));
  EXPECT_FALSE(f.Run().has_value());
  EXPECT_TRUE(f.http.requests().empty());
}

}  // namespace
}  // namespace zarn
