#include "platform/linux/linux_system.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace zarn::linux_backend {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets) an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class LinuxSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zarn-linux-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    runtime_.emplace("XDG_RUNTIME_DIR", dir_.c_str());
  }
  void TearDown() override {
    runtime_.reset();
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs the default main context until `done` or a generous guard.
  static void IterateUntil(const std::function<bool()>& done) {
    bool expired = false;
    const guint guard = g_timeout_add_seconds(
        10,
        [](gpointer flag) {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &expired);
    while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
    if (!expired) g_source_remove(guard);
  }

  std::string dir_;
  std::optional<ScopedEnv> runtime_;
  LinuxSystem system_;
};

TEST_F(LinuxSystemTest, AMutexIsHeldUntilItsHandleIsDestroyed) {
  Result<MutexOpen> first = system_.OpenMutex("Local\\Zarn.Desktop.V1");
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_FALSE(first->already_existed);
  ASSERT_NE(first->handle, nullptr);
  EXPECT_TRUE(fs::exists(Path("Local-Zarn.Desktop.V1.lock")));

  // flock belongs to the open file, so a second open conflicts even in this
  // process, as another instance would.
  Result<MutexOpen> second = system_.OpenMutex("Local\\Zarn.Desktop.V1");
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_TRUE(second->already_existed);
  EXPECT_EQ(second->handle, nullptr);

  Result<MutexOpen> other = system_.OpenMutex("Local\\Zarn.Desktop.Update.V1");
  ASSERT_TRUE(other.ok());
  EXPECT_FALSE(other->already_existed);

  first->handle.reset();
  Result<MutexOpen> again = system_.OpenMutex("Local\\Zarn.Desktop.V1");
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(again->already_existed);
}

TEST(RuntimeFileName, KeepsKernelObjectNamesInsideTheRuntimeDirectory) {
  struct Case {
    const char* name;
    const char* file;  // null: refused
  } cases[] = {
      {"Local\\Zarn.Desktop.V1", "Local-Zarn.Desktop.V1.lock"},
      {"Local\\Zarn.Desktop.Update.V1", "Local-Zarn.Desktop.Update.V1.lock"},
      {"../../etc/x", "..-..-etc-x.lock"},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    Result<std::string> file = RuntimeFileName(c.name, ".lock");
    if (c.file == nullptr) {
      EXPECT_FALSE(file.ok()) << c.name;
    } else {
      ASSERT_TRUE(file.ok()) << c.name;
      EXPECT_EQ(*file, c.file);
    }
  }
}

TEST_F(LinuxSystemTest, PrivateDirIsMadeForUsAloneAndLinksAreRefused) {
  Result<std::string> made = PrivateDirIn(dir_);
  ASSERT_TRUE(made.ok()) << made.error();
  struct stat info {};
  ASSERT_EQ(lstat(made->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  chmod(made->c_str(), 0755);
  ASSERT_TRUE(PrivateDirIn(dir_).ok());
  ASSERT_EQ(lstat(made->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "others' access is taken away";

  // Someone else's planted link must not be followed.
  fs::remove(*made);
  fs::create_directory(Path("elsewhere"));
  fs::create_directory_symlink(Path("elsewhere"), *made);
  EXPECT_FALSE(PrivateDirIn(dir_).ok());
}

TEST_F(LinuxSystemTest, InstanceMessagesReachTheListenerOncePerBroadcast) {
  ASSERT_TRUE(system_.RegisterInstanceMessage("Local\\Zarn.Desktop.V1").ok());
  int received = 0;
  ASSERT_TRUE(system_.ListenForInstanceMessage([&] { ++received; }).ok());
  EXPECT_TRUE(fs::is_socket(Path("Local-Zarn.Desktop.V1.sock")));

  // A second instance has a System of its own.
  LinuxSystem second;
  ASSERT_TRUE(second.RegisterInstanceMessage("Local\\Zarn.Desktop.V1").ok());
  ASSERT_TRUE(second.BroadcastInstanceMessage().ok());
  ASSERT_TRUE(second.BroadcastInstanceMessage().ok());
  IterateUntil([&] { return received >= 2; });
  EXPECT_EQ(received, 2);
}

TEST_F(LinuxSystemTest, ABroadcastNobodyListensToSucceeds) {
  ASSERT_TRUE(system_.RegisterInstanceMessage("Local\\Zarn.Desktop.V1").ok());
  EXPECT_TRUE(system_.BroadcastInstanceMessage().ok()) << "no socket at all";

  // The socket of an instance that died without cleaning up.
  const std::string path = Path("Local-Zarn.Desktop.V1.sock");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  Status stale = system_.BroadcastInstanceMessage();
  EXPECT_TRUE(stale.ok()) << stale.error();

  // The next instance to hold the mutex takes the name over.
  int received = 0;
  ASSERT_TRUE(system_.ListenForInstanceMessage([&] { ++received; }).ok());
  LinuxSystem second;
  ASSERT_TRUE(second.RegisterInstanceMessage("Local\\Zarn.Desktop.V1").ok());
  ASSERT_TRUE(second.BroadcastInstanceMessage().ok());
  IterateUntil([&] { return received >= 1; });
  EXPECT_EQ(received, 1);
}

TEST_F(LinuxSystemTest, InstanceMessageRefusesAFileThatIsNotASocket) {
  EXPECT_FALSE(system_.BroadcastInstanceMessage().ok()) << "before registering";
  ASSERT_TRUE(system_.RegisterInstanceMessage("Local\\Zarn.Desktop.V1").ok());
  std::ofstream(Path("Local-Zarn.Desktop.V1.sock")) << "data";
  EXPECT_FALSE(system_.ListenForInstanceMessage([] {}).ok());
  EXPECT_TRUE(fs::is_regular_file(Path("Local-Zarn.Desktop.V1.sock"))) << "left alone";
}

TEST_F(LinuxSystemTest, RegisteringFailsWhenTheRuntimeDirectoryIsUnusable) {
  ScopedEnv missing("XDG_RUNTIME_DIR", (dir_ + "/missing").c_str());
  EXPECT_FALSE(system_.RegisterInstanceMessage("Local\\Zarn.Desktop.V1").ok());
  EXPECT_FALSE(system_.OpenMutex("Local\\Zarn.Desktop.V1").ok());
}

TEST_F(LinuxSystemTest, ARuntimeDirectoryOthersCanReachIsNotUsed) {
  struct Case {
    const char* name;
    mode_t mode;
    bool foreign_owner;
    bool used;
  } cases[] = {
      {"private", 0700, false, true},         {"open-to-all", 0777, false, false},
      {"sticky-shared", 01777, false, false}, {"group-readable", 0750, false, false},
      {"others-enter", 0701, false, false},   {"someone-elses", 0700, true, false},
  };
  for (const Case& c : cases) {
    const std::string dir = Path(c.name);
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0) << c.name;
    ASSERT_EQ(chmod(dir.c_str(), c.mode), 0) << c.name;
    if (c.foreign_owner) {
      if (geteuid() != 0) continue;  // only root can give a directory away
      ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0) << c.name;
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.c_str());
    Result<std::string> chosen = UserRuntimeDir();
    ASSERT_TRUE(chosen.ok()) << c.name << ": " << chosen.error();
    if (c.used) {
      EXPECT_EQ(*chosen, dir) << c.name;
    } else {
      EXPECT_EQ(*chosen, *PrivateDirIn("/tmp")) << c.name;
      Result<MutexOpen> lock = system_.OpenMutex("Local\\Zarn.Test.Runtime.V1");
      ASSERT_TRUE(lock.ok()) << c.name << ": " << lock.error();
      EXPECT_FALSE(fs::exists(dir + "/Local-Zarn.Test.Runtime.V1.lock")) << c.name;
      lock->handle.reset();
      fs::remove(*chosen + "/Local-Zarn.Test.Runtime.V1.lock");
    }
  }
}

TEST_F(LinuxSystemTest, ReadFileRefusesFilesOverTheLimit) {
  const std::string path = Path("prefs.json");
  ASSERT_TRUE(system_.files().WriteFile(path, std::string(100, 'x')).ok());
  Result<std::string> exact = system_.files().ReadFile(path, 100);
  ASSERT_TRUE(exact.ok()) << exact.error();
  EXPECT_EQ(exact->size(), 100u);
  EXPECT_FALSE(system_.files().ReadFile(path, 99).ok());

  Result<std::string> missing = system_.files().ReadFile(Path("none.json"), 100);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos)
      << missing.error();
}

TEST_F(LinuxSystemTest, WriteFileTruncatesAndRenameReplaces) {
  const std::string target = Path("prefs.json");
  const std::string temporary = Path("prefs.json.tmp");
  ASSERT_TRUE(system_.files().WriteFile(target, "a much longer old content").ok());
  ASSERT_TRUE(system_.files().WriteFile(temporary, "new").ok());
  ASSERT_TRUE(system_.files().Rename(temporary, target).ok());
  EXPECT_EQ(*system_.files().ReadFile(target, 1024), "new");
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_FALSE(system_.files().Rename(temporary, target).ok());

  ASSERT_TRUE(system_.files().CreateDirectories(Path("a/b/c")).ok());
  EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
  EXPECT_FALSE(system_.files().CreateDirectories(target + "/under-a-file").ok());
}

// App mode's files keep the updater's rules: private directories and files,
// and a link planted where a file is to be written is refused.
TEST_F(LinuxSystemTest, FilesArePrivateAndWritesDoNotFollowLinks) {
  ASSERT_TRUE(system_.files().CreateDirectories(Path("Zarn/data")).ok());
  for (const std::string& dir : {Path("Zarn"), Path("Zarn/data")}) {
    struct stat info {};
    ASSERT_EQ(stat(dir.c_str(), &info), 0) << dir;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
  }
  const std::string prefs = Path("Zarn/prefs.json");
  ASSERT_TRUE(system_.files().WriteFile(prefs, "{}").ok());
  struct stat info {};
  ASSERT_EQ(stat(prefs.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const std::string elsewhere = Path("elsewhere.txt");
  const std::string planted = Path("Zarn/planted.json");
  ASSERT_TRUE(system_.files().WriteFile(elsewhere, "untouched").ok());
  fs::create_symlink(elsewhere, planted);
  EXPECT_FALSE(system_.files().WriteFile(planted, "{}").ok());
  EXPECT_EQ(*system_.files().ReadFile(elsewhere, 1024), "untouched");
}

TEST(LinuxSystem, LocalAppDataDirPrefersLocalAppDataThenXdgThenHome) {
  struct Case {
    const char* local_app_data;
    const char* xdg_data_home;
    const char* home;
    std::optional<std::string> expected;
  } cases[] = {
      {"/l", "/x", "/h", "/l"},
      {"", "/x", "/h", "/x"},
      {nullptr, nullptr, "/h", "/h/.local/share"},
      {nullptr, "", "", std::nullopt},
  };
  for (const Case& c : cases) {
    ScopedEnv a("LOCALAPPDATA", c.local_app_data);
    ScopedEnv b("XDG_DATA_HOME", c.xdg_data_home);
    ScopedEnv h("HOME", c.home);
    EXPECT_EQ(LinuxSystem().LocalAppDataDir(), c.expected) << c.expected.value_or("(none)");
  }
}

}  // namespace
}  // namespace zarn::linux_backend
