#include "windows_update/updater.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "platform/fake/fake_platform.h"
#include "update_test_support.h"

namespace zarn {
namespace {

constexpr char kOrigin[] = "http://127.0.0.1:8750";
const std::string kManifestUrl = std::string(kOrigin) + "/downloads/update/windows-x64.json";
const std::string kInstallerUrl =
    std::string(kOrigin) + "/downloads/windows/0.2.7/Zarn-Setup-Windows-x64.exe";

// Holds what the worker posts until the test takes it, as the UI thread would.
class PostBox final : public EventLoop {
 public:
  void Post(HostEvent event) override {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    posted_.notify_all();
  }
  // A generous guard, so a worker that never posts fails the test instead
  // of hanging it.
  HostEvent Take() {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_for(lock, std::chrono::seconds(60), [this] { return !events_.empty(); })) {
      ADD_FAILURE() << "the worker posted nothing";
      return HostEvent{};
    }
    HostEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
  }
  void SetHandler(std::function<void(HostEvent)>) override {}
  TimerId StartTimer(std::chrono::milliseconds, std::function<void()>) override { return 0; }
  void StopTimer(TimerId) override {}
  void Run() override {}
  void Quit() override {}

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<HostEvent> events_;
};

UpdaterSettings Settings(const UpdateTrust& trust) {
  UpdaterSettings settings;
  settings.origin = kOrigin;
  settings.trust = &trust;
  settings.running_version = "0.2.6";
  return settings;
}

struct ControllerFixture {
  ControllerFixture() {
    testing::MakeInstallation(system);
    host.local_app_data = testing::kDataRoot;
    const std::string installer(5000, 'i');
    fake::FakeHttpAnswer manifest;
    manifest.body = signer.ManifestForInstaller("0.2.7", installer);
    http.Answer(kManifestUrl, manifest);
    fake::FakeHttpAnswer download;
    download.body = installer;
    http.Answer(kInstallerUrl, download);
    updater.AttachEventLoop(&loop);
  }
  // Runs one accepted check to its HostEvent and hands that to the updater.
  void FinishCheck(bool updates_enabled) {
    HostEvent event = loop.Take();
    ASSERT_TRUE(std::holds_alternative<UpdateChecked>(event));
    updater.OnUpdateChecked(std::move(std::get<UpdateChecked>(event).update), updates_enabled);
  }
  std::size_t ManifestRequests() const {
    std::size_t count = 0;
    for (const std::string& url : http.urls()) count += url == kManifestUrl;
    return count;
  }

  fake::Journal journal;
  fake::FakeSystem host{journal};
  fake::FakeUpdateSystem system;
  fake::FakeHttpClient http;
  testing::TestSigner signer;
  PostBox loop;
  Updater updater{host, system, http, Settings(signer.trust())};
};

TEST(UpdateControllerTest, ACheckRunsOnAWorkerAndItsResultBecomesPending) {
  ControllerFixture f;
  EXPECT_TRUE(f.updater.Enrolled());
  ASSERT_TRUE(f.updater.OnCheckUpdate(true));
  EXPECT_TRUE(f.updater.Checking());
  f.FinishCheck(true);
  EXPECT_FALSE(f.updater.Checking());
  EXPECT_EQ(f.updater.PendingVersion(), "0.2.7");
}

TEST(UpdateControllerTest, DiscardsTheResultWhenUpdatesWereSwitchedOffMeanwhile) {
  ControllerFixture f;
  ASSERT_TRUE(f.updater.OnCheckUpdate(true));
  f.FinishCheck(false);
  EXPECT_FALSE(f.updater.Checking());
  EXPECT_EQ(f.updater.PendingVersion(), std::nullopt);
}

TEST(UpdateControllerTest, RefusesChecksOutsideItsRules) {
  {
    ControllerFixture f;
    EXPECT_FALSE(f.updater.OnCheckUpdate(false));  // preference off
  }
  {
    ControllerFixture f;
    (void)f.system.RemoveFile("/opt/zarn/windows-channel.txt");
    EXPECT_FALSE(f.updater.Enrolled());
    EXPECT_FALSE(f.updater.OnCheckUpdate(true));
  }
  {
    ControllerFixture f;
    ASSERT_TRUE(f.updater.OnCheckUpdate(true));
    f.system.Advance(std::chrono::seconds(400));
    EXPECT_FALSE(f.updater.OnCheckUpdate(true));  // one is running
    f.FinishCheck(true);
    f.system.Advance(std::chrono::seconds(400));
    EXPECT_FALSE(f.updater.OnCheckUpdate(true));  // one is pending
  }
  {
    ControllerFixture f;
    f.updater.AttachEventLoop(nullptr);
    EXPECT_FALSE(f.updater.OnCheckUpdate(true));  // nowhere to post the result
    EXPECT_TRUE(f.http.requests().empty());
  }
}

TEST(UpdateControllerTest, TwoChecksWithin300SecondsMakeOneCheck) {
  ControllerFixture f;
  f.http.Answer(kManifestUrl, fake::FakeHttpAnswer{.status = 204,
                                                   .body = {},
                                                   .bytes_per_read = 65536,
                                                   .read_error = std::nullopt,
                                                   .fails_with = std::nullopt});
  ASSERT_TRUE(f.updater.OnCheckUpdate(true));
  f.FinishCheck(true);
  f.system.Advance(std::chrono::seconds(299));
  EXPECT_FALSE(f.updater.OnCheckUpdate(true));
  EXPECT_EQ(f.ManifestRequests(), 1u);
  f.system.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(f.updater.OnCheckUpdate(true));
  f.FinishCheck(true);
  EXPECT_EQ(f.ManifestRequests(), 2u);
}

// While it lives, no new thread can start: the default stack asked of the
// system is far larger than any address space.
class NoNewThreads {
 public:
  NoNewThreads() {
    pthread_getattr_default_np(&saved_);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t{1} << 50);
    pthread_setattr_default_np(&huge);
    pthread_attr_destroy(&huge);
  }
  ~NoNewThreads() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }
  NoNewThreads(const NoNewThreads&) = delete;
  NoNewThreads& operator=(const NoNewThreads&) = delete;

 private:
  pthread_attr_t saved_;
};

TEST(UpdateControllerTest, ACheckWhoseWorkerCannotStartIsRefusedAndCanBeAskedForAgain) {
  ControllerFixture f;
  {
    NoNewThreads no_threads;
    bool started = true;
    EXPECT_NO_THROW(started = f.updater.OnCheckUpdate(true));
    EXPECT_FALSE(started);
    EXPECT_FALSE(f.updater.Checking());
  }
  EXPECT_TRUE(f.http.requests().empty());
  // No check ran, so the 300-second spacing does not hold the next one back.
  ASSERT_TRUE(f.updater.OnCheckUpdate(true));
  f.FinishCheck(true);
  EXPECT_EQ(f.updater.PendingVersion(), "0.2.7");
}

TEST(UpdateControllerTest, ApplyingHandsThePendingUpdateToTheUpdaterOnce) {
  for (const bool ready : {true, false}) {
    ControllerFixture f;
    ASSERT_TRUE(f.updater.OnCheckUpdate(true));
    f.FinishCheck(true);
    const std::string staging = f.system.Below(testing::kUpdatesDir).front();
    f.system.on_start = [&f, &staging, ready](std::size_t) {
      if (ready) f.system.AddFile(staging + "/ready", "");
    };
    EXPECT_EQ(f.updater.OnApplyUpdate(), ready);
    ASSERT_EQ(f.system.started.size(), 1u);
    EXPECT_EQ(f.system.started[0].program, staging + "/updater.exe");
    EXPECT_EQ(f.updater.PendingVersion(), std::nullopt);  // consumed either way
    EXPECT_FALSE(f.updater.OnApplyUpdate());
    EXPECT_EQ(f.system.started.size(), 1u);
  }
}

TEST(UpdateControllerTest, SwitchingUpdatesOffDropsThePendingRecordButNotItsFiles) {
  ControllerFixture f;
  ASSERT_TRUE(f.updater.OnCheckUpdate(true));
  f.FinishCheck(true);
  const std::vector<std::string> files = f.system.Below(testing::kUpdatesDir);
  f.updater.DropPending();
  EXPECT_EQ(f.updater.PendingVersion(), std::nullopt);
  EXPECT_FALSE(f.updater.OnApplyUpdate());
  EXPECT_EQ(f.system.Below(testing::kUpdatesDir), files);
}

TEST(UpdateControllerTest, TheWorkersLogReachesTheHostLogOnTheUiThread) {
  ControllerFixture f;
  ASSERT_TRUE(f.updater.OnCheckUpdate(true));
  HostEvent event = f.loop.Take();
  EXPECT_TRUE(f.host.log.empty());  // not from the worker thread
  ASSERT_TRUE(std::holds_alternative<UpdateChecked>(event));
  f.updater.OnUpdateChecked(std::move(std::get<UpdateChecked>(event).update), true);
  EXPECT_FALSE(f.host.log.empty());
}

TEST(StartupUpdaterTest, TheStartupCheckIgnoresThePreferenceAndItsResultGoesToTheLauncher) {
  ControllerFixture f;
  const std::optional<PendingUpdate> pending = f.updater.StartupCheck();
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->version, "0.2.7");
  f.system.on_start = [&f, &pending](std::size_t) {
    f.system.AddFile(pending->staging_dir + "/ready", "");
  };
  EXPECT_TRUE(f.updater.Handoff(*pending));
  EXPECT_EQ(f.system.started.at(0).args.at(2), testing::kInstallDir);
}

}  // namespace
}  // namespace zarn
