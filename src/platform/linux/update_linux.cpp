#include "platform/linux/update_linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "host_core/command_line.h"
#include "host_core/origin.h"

extern char** environ;

namespace zarn::linux_backend {
namespace {

// File times count 100 ns steps from 1601; Unix time counts from 1970.
constexpr FileTime kUnixEpochAsFileTime = FileTime{11'644'473'600} * kFileTimePerSecond;

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

std::string Error(const std::string& what, int error) { return what + ": " + std::strerror(error); }

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

FileTime FromTimespec(const timespec& time) {
  return kUnixEpochAsFileTime + FileTime{time.tv_sec} * kFileTimePerSecond + time.tv_nsec / 100;
}

Result<std::size_t> ReadSome(int fd, std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t n = read(fd, buffer, capacity);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return Result<std::size_t>::Fail(Error("read", errno));
  }
}

Status WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Fail(Error(path, errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return Status::Ok();
}

// close() on Linux releases the descriptor even when it reports an error
// (a late write-back failure, say), which still means the data may be lost.
Status CloseReporting(Fd& fd, const std::string& path) {
  if (!fd.valid()) return Status::Ok();
  if (close(fd.release()) != 0) return Status::Fail(Error(path, errno));
  return Status::Ok();
}

// ----------------------------------------------------------------- files

class LinuxOutputFile final : public OutputFile {
 public:
  LinuxOutputFile(Fd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  Result<std::size_t> Write(const std::uint8_t* data, std::size_t size) override {
    for (;;) {
      const ssize_t n = write(fd_.get(), data, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return Result<std::size_t>::Fail(Error(path_, errno));
    }
  }
  Status Close() override { return CloseReporting(fd_, path_); }

 private:
  Fd fd_;
  std::string path_;
};

// A sealed in-memory copy of the installer: no write, shrink or growth is
// possible once sealed, and only a read-only descriptor is kept, which is
// also what exec needs.
class SealedInstaller final : public HeldInstaller {
 public:
  explicit SealedInstaller(Fd fd) : fd_(std::move(fd)) {}
  Result<std::size_t> Read(std::uint8_t* buffer, std::size_t capacity) override {
    for (;;) {
      const ssize_t n = pread(fd_.get(), buffer, capacity, offset_);
      if (n >= 0) {
        offset_ += n;
        return static_cast<std::size_t>(n);
      }
      if (errno != EINTR) return Result<std::size_t>::Fail(Error("installer copy", errno));
    }
  }
  int fd() const { return fd_.get(); }

 private:
  Fd fd_;
  off_t offset_ = 0;
};

// ------------------------------------------------------------- processes

std::vector<char*> Argv(std::vector<std::string>& storage) {
  std::vector<char*> argv;
  argv.reserve(storage.size() + 1);
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The child starts with default signal handling, an empty signal mask and
// none of our descriptors beyond 0-2 (and `keep_from` as 3), in a session of
// its own so it outlives us.
Result<pid_t> Spawn(const std::string& path, std::vector<std::string> argv_text,
                    int keep_from = -1) {
  SpawnSetup setup;
  if (keep_from >= 0) posix_spawn_file_actions_adddup2(&setup.actions, keep_from, 3);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  // Our own descriptors are close-on-exec; this also covers the libraries'.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, keep_from >= 0 ? 4 : 3);
#endif
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &all);
  posix_spawnattr_setflags(&setup.attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  std::vector<char*> argv = Argv(argv_text);
  pid_t pid = 0;
  const int error =
      posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
  if (error != 0) return Result<pid_t>::Fail(Error(path, error));
  return pid;
}

class LinuxChild final : public ChildProcess {
 public:
  explicit LinuxChild(pid_t pid) : pid_(pid) {}
  // Not reaped here: a child that took over runs on after we exit.
  ~LinuxChild() override = default;
  bool HasExited() override {
    if (reaped_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
    return reaped_;
  }
  void Terminate() override {
    if (!reaped_) kill(pid_, SIGKILL);
  }
  void Wait() override {
    while (!reaped_) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, 0);
      if (done == pid_ || (done < 0 && errno != EINTR)) reaped_ = true;
    }
  }

 private:
  pid_t pid_;
  bool reaped_ = false;
};

class PidfdProcess final : public WatchedProcess {
 public:
  explicit PidfdProcess(Fd fd) : fd_(std::move(fd)) {}
  bool WaitForExit(std::chrono::milliseconds limit) override {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd watch{.fd = fd_.get(), .events = POLLIN, .revents = 0};
      const int ready = poll(&watch, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
      if (ready > 0) return true;  // readable: the process has ended
      if (ready == 0) return false;
      if (errno != EINTR) return false;
    }
  }

 private:
  Fd fd_;
};

}  // namespace

// ------------------------------------------------------------ the system

bool LinuxUpdateSystem::Elevated() { return geteuid() == 0; }

Result<std::string> LinuxUpdateSystem::ExecutablePath() {
  std::string path(PATH_MAX, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n < 0) return Result<std::string>::Fail(Error("/proc/self/exe", errno));
  if (static_cast<std::size_t>(n) >= path.size()) {
    return Result<std::string>::Fail("/proc/self/exe: the path is too long");
  }
  path.resize(static_cast<std::size_t>(n));
  return path;
}

std::uint32_t LinuxUpdateSystem::ProcessId() { return static_cast<std::uint32_t>(getpid()); }

Result<FileMeta> LinuxUpdateSystem::Metadata(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return FileMeta{.kind = FileKind::kMissing, .last_write = 0};
    }
    return Result<FileMeta>::Fail(Error(path, errno));
  }
  FileKind kind = FileKind::kOther;
  if (S_ISREG(info.st_mode)) kind = FileKind::kRegular;
  if (S_ISDIR(info.st_mode)) kind = FileKind::kDirectory;
  if (S_ISLNK(info.st_mode)) kind = FileKind::kLink;
  return FileMeta{.kind = kind, .last_write = FromTimespec(info.st_mtim)};
}

Result<std::vector<std::string>> LinuxUpdateSystem::ListDirectory(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return Result<std::vector<std::string>>::Fail(Error(path, errno));
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const int error = errno;
  closedir(dir);
  if (error != 0) return Result<std::vector<std::string>>::Fail(Error(path, error));
  return names;
}

Status LinuxUpdateSystem::CreateDirectories(const std::string& path) {
  // Private to this user: the directories hold programs that will run.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return Status::Fail(Error(part, errno));
    }
    if (end == std::string::npos) break;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return Status::Fail(Error(path, errno));
  if (!S_ISDIR(info.st_mode)) return Status::Fail(path + ": not a directory");
  return Status::Ok();
}

Result<std::string> LinuxUpdateSystem::ReadFilePrefix(const std::string& path,
                                                      std::size_t max_bytes) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return Result<std::string>::Fail(Error(path, errno));
  std::string data(max_bytes, '\0');
  std::size_t total = 0;
  while (total < max_bytes) {
    Result<std::size_t> n =
        ReadSome(fd.get(), reinterpret_cast<std::uint8_t*>(data.data()) + total, max_bytes - total);
    if (!n.ok()) return Result<std::string>::Fail(path + ": " + n.error());
    if (*n == 0) break;
    total += *n;
  }
  data.resize(total);
  return data;
}

Status LinuxUpdateSystem::WriteFile(const std::string& path, std::string_view data) {
  Fd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.valid()) return Status::Fail(Error(path, errno));
  if (Status written = WriteAll(fd.get(), data.data(), data.size(), path); !written.ok()) {
    return written;
  }
  return CloseReporting(fd, path);
}

Status LinuxUpdateSystem::CopyFile(const std::string& from, const std::string& to) {
  Fd source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source.valid()) return Status::Fail(Error(from, errno));
  // A fresh file, not a truncated one: an old copy may still be running.
  if (unlink(to.c_str()) != 0 && errno != ENOENT) return Status::Fail(Error(to, errno));
  Fd target(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0700));
  if (!target.valid()) return Status::Fail(Error(to, errno));
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    Result<std::size_t> n = ReadSome(source.get(), buffer.data(), buffer.size());
    if (!n.ok()) return Status::Fail(from + ": " + n.error());
    if (*n == 0) break;
    if (Status written =
            WriteAll(target.get(), reinterpret_cast<const char*>(buffer.data()), *n, to);
        !written.ok()) {
      return written;
    }
  }
  return CloseReporting(target, to);
}

Status LinuxUpdateSystem::RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0) return Status::Fail(Error(path, errno));
  return Status::Ok();
}

Status LinuxUpdateSystem::RemoveDirectory(const std::string& path) {
  if (rmdir(path.c_str()) != 0) return Status::Fail(Error(path, errno));
  return Status::Ok();
}

Result<std::string> LinuxUpdateSystem::CanonicalPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return Result<std::string>::Fail(Error(path, errno));
  std::string text = resolved;
  std::free(resolved);
  return text;
}

Result<std::unique_ptr<OutputFile>> LinuxUpdateSystem::CreateOutputFile(const std::string& path) {
  Fd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.valid()) return Result<std::unique_ptr<OutputFile>>::Fail(Error(path, errno));
  return std::unique_ptr<OutputFile>(std::make_unique<LinuxOutputFile>(std::move(fd), path));
}

Result<std::unique_ptr<HeldInstaller>> LinuxUpdateSystem::HoldInstaller(const std::string& path,
                                                                        std::uint64_t max_bytes) {
  using R = Result<std::unique_ptr<HeldInstaller>>;
  Fd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!file.valid()) return R::Fail(Error(path, errno));
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return R::Fail(Error(path, errno));
  if (!S_ISREG(info.st_mode)) return R::Fail(path + ": not a regular file");

  int raw = memfd_create("zarn-installer", MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
  if (raw < 0 && errno == EINVAL) {
    raw = memfd_create("zarn-installer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  }
  if (raw < 0) return R::Fail(Error("memfd_create", errno));
  Fd copy(raw);
  // One byte past the limit is enough for the size rule to see the excess.
  std::uint64_t left = max_bytes + 1;
  std::vector<std::uint8_t> buffer(1 << 16);
  while (left > 0) {
    Result<std::size_t> n =
        ReadSome(file.get(), buffer.data(),
                 static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())));
    if (!n.ok()) return R::Fail(path + ": " + n.error());
    if (*n == 0) break;
    if (Status written = WriteAll(copy.get(), reinterpret_cast<const char*>(buffer.data()), *n,
                                  "installer copy");
        !written.ok()) {
      return R::Fail(written.error());
    }
    left -= *n;
  }
  if (fchmod(copy.get(), 0500) != 0) return R::Fail(Error("installer copy", errno));
  if (fcntl(copy.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) !=
      0) {
    return R::Fail(Error("sealing the installer copy", errno));
  }
  // Exec refuses a file open for writing; keep only a read-only descriptor,
  // placed above the low numbers the child's descriptor 3 is made from.
  const std::string self = "/proc/self/fd/" + std::to_string(copy.get());
  Fd reopened(open(self.c_str(), O_RDONLY | O_CLOEXEC));
  if (!reopened.valid()) return R::Fail(Error(self, errno));
  Fd high(fcntl(reopened.get(), F_DUPFD_CLOEXEC, 10));
  if (!high.valid()) return R::Fail(Error("installer copy", errno));
  return std::unique_ptr<HeldInstaller>(std::make_unique<SealedInstaller>(std::move(high)));
}

FileTime LinuxUpdateSystem::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return FromTimespec(now);
}

Status LinuxUpdateSystem::RandomBytes(std::uint8_t* out, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = getrandom(out + filled, size - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    filled += static_cast<std::size_t>(n);
  }
  if (filled == size) return Status::Ok();
  // The older interface, for kernels without getrandom.
  Fd urandom(open("/dev/urandom", O_RDONLY | O_CLOEXEC));
  if (!urandom.valid()) return Status::Fail(Error("/dev/urandom", errno));
  filled = 0;
  while (filled < size) {
    Result<std::size_t> n = ReadSome(urandom.get(), out + filled, size - filled);
    if (!n.ok() || *n == 0) return Status::Fail("/dev/urandom: short read");
    filled += *n;
  }
  return Status::Ok();
}

Result<std::unique_ptr<ChildProcess>> LinuxUpdateSystem::Start(
    const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  Result<pid_t> pid = Spawn(program, std::move(argv));
  if (!pid.ok()) return Result<std::unique_ptr<ChildProcess>>::Fail(pid.error());
  return std::unique_ptr<ChildProcess>(std::make_unique<LinuxChild>(*pid));
}

Result<std::unique_ptr<ChildProcess>> LinuxUpdateSystem::StartInstaller(
    HeldInstaller& installer, const std::string& path, const std::vector<std::string>& args) {
  // What runs is the sealed copy, as the child's descriptor 3.
  const int fd = static_cast<SealedInstaller&>(installer).fd();
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());
  Result<pid_t> pid = Spawn("/proc/self/fd/3", std::move(argv), fd);
  if (!pid.ok()) return Result<std::unique_ptr<ChildProcess>>::Fail(pid.error());
  return std::unique_ptr<ChildProcess>(std::make_unique<LinuxChild>(*pid));
}

Result<std::unique_ptr<WatchedProcess>> LinuxUpdateSystem::OpenProcess(std::uint32_t pid) {
  using R = Result<std::unique_ptr<WatchedProcess>>;
  if (pid == 0 || pid > static_cast<std::uint32_t>(INT_MAX)) return R::Fail("not a process id");
  Fd fd(static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)));
  if (!fd.valid()) return R::Fail(Error("pidfd_open " + std::to_string(pid), errno));
  return std::unique_ptr<WatchedProcess>(std::make_unique<PidfdProcess>(std::move(fd)));
}

Status LinuxUpdateSystem::StartDetached(const std::string& program,
                                        const std::vector<std::string>& args) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return Spawn(program, std::move(argv)).status();
}

std::chrono::steady_clock::time_point LinuxUpdateSystem::MonotonicNow() {
  return std::chrono::steady_clock::now();
}

void LinuxUpdateSystem::SleepFor(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

// ---------------------------------------------------------- the updater

std::string UpdateOriginSetting(const std::vector<std::string>& args) {
  const char* environment = std::getenv(std::string(kOriginEnvironmentVariable).c_str());
  return ChooseOriginSetting(
      ParseCommandLine(args).origin,
      environment != nullptr ? std::optional<std::string>(environment) : std::nullopt);
}

namespace {

UpdaterSettings LinuxUpdaterSettings(const std::vector<std::string>& args) {
  UpdaterSettings settings;
  settings.origin = UpdateOriginSetting(args);
  return settings;
}

}  // namespace

LinuxUpdater::LinuxUpdater(System& host, const std::vector<std::string>& args)
    : updater_(host, system_, http_, LinuxUpdaterSettings(args)) {}

}  // namespace zarn::linux_backend
