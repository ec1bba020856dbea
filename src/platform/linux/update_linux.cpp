/*
 * Does the operating system's part of an update: it copies an installer into memory, starts
 * programs, watches processes end and supplies time and random bytes. HoldInstaller has to run
 * before StartInstaller, which takes the descriptor out of the object HoldInstaller returned and
 * passes it to the child. Start, StartInstaller and StartDetached share Spawn, which sets the
 * child's signals, descriptors, session and environment. A started child is followed by its pid
 * through waitpid, while OpenProcess uses a pidfd and so also works for a process that is not our
 * child. LinuxUpdater ties the system, the library and the updater together.
 */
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

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#include "host_core/command_line.h"
#include "host_core/origin.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/unix_fd.h"

// POSIX leaves this declaration to the program; unistd.h has it only under _GNU_SOURCE.
extern char** environ;

namespace zarn::linux_backend {
namespace {

#ifndef MFD_EXEC
// For C library headers that predate the flag; whether the running kernel knows it is found out in
// HoldInstaller.
#define MFD_EXEC 0x0010U
#endif

// ----------------------------------------------------------------- files

// A sealed in-memory copy of the installer: no write, shrink or growth is
// possible once sealed, and only a read-only descriptor is kept, which is
// also what exec needs.
class SealedInstaller final : public HeldInstaller {
 public:
  explicit SealedInstaller(Fd fd) : fd_(std::move(fd)) {}
  Result<std::size_t> Read(std::uint8_t* buffer, std::size_t capacity) override {
    for (;;) {
      // The position lives in offset_, not in the descriptor: after a spawn the child's descriptor
      // 3 shares the file position, and pread leaves that alone.
      const ssize_t n = pread(fd_.get(), buffer, capacity, offset_);
      if (n >= 0) {
        offset_ += n;
        return static_cast<std::size_t>(n);
      }
      if (errno != EINTR) return Result<std::size_t>::Fail(ErrnoError("installer copy", errno));
    }
  }
  int fd() const { return fd_.get(); }

 private:
  Fd fd_;
  // Only moves forward, so the copy can be read through once; after the end Read returns 0.
  off_t offset_ = 0;
};

// ------------------------------------------------------------- processes

std::vector<char*> Argv(std::vector<std::string>& storage) {
  // The pointers lead into `storage`, which must stay alive and unchanged until the spawn is done.
  // Two strings give three entries, the last one the null that exec needs as the end mark.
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
  // A copy would destroy the same actions and attributes twice.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The child starts with default signal handling, an empty signal mask and
// none of our descriptors beyond 0-2 (and `keep_from` as 3), in a session of
// its own so it outlives us.
// This process's environment with `set` (name, value) put on top.
std::vector<std::string> EnvironmentWith(
    const std::vector<std::pair<std::string, std::string>>& set) {
  // Inherited entries whose name is in `set` are dropped first, so no name appears with both its
  // old and new value: A=1, B=2 with (A, 3) on top gives B=2, A=3.
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // An entry without '=' counts as a name as a whole, since substr takes everything when find
    // returns npos.
    const std::string_view name = text.substr(0, text.find('='));
    if (std::none_of(set.begin(), set.end(),
                     [&](const auto& pair) { return pair.first == name; })) {
      environment.emplace_back(text);
    }
  }
  for (const auto& [name, value] : set) {
    std::string entry = name;
    entry += '=';
    entry += value;
    environment.push_back(std::move(entry));
  }
  return environment;
}

// `path` is used as given, with no PATH search. An empty `environment` means the child inherits
// ours unchanged.
Result<pid_t> Spawn(const std::string& path, std::vector<std::string> argv_text, int keep_from = -1,
                    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  SpawnSetup setup;
  // The duplicate made by dup2 is not close-on-exec, unlike its source, so descriptor 3 survives
  // the exec.
  if (keep_from >= 0) posix_spawn_file_actions_adddup2(&setup.actions, keep_from, 3);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  // Our own descriptors are close-on-exec; this also covers the libraries'.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, keep_from >= 0 ? 4 : 3);
#endif
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  // The handling of SIGKILL and SIGSTOP cannot be changed, so they stay out of the set to reset.
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &all);
  // The mask and the default set above take effect only with their flags.
  posix_spawnattr_setflags(&setup.attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  std::vector<char*> argv = Argv(argv_text);
  // Declared outside the block because envp points into these strings until posix_spawn returns.
  std::vector<std::string> envp_text;
  std::vector<char*> envp;
  if (!environment.empty()) {
    envp_text = EnvironmentWith(environment);
    envp = Argv(envp_text);
  }
  pid_t pid = 0;
  const int error = posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes, argv.data(),
                                environment.empty() ? environ : envp.data());
  // posix_spawn returns the error number itself; errno is not the place to look.
  if (error != 0) return Result<pid_t>::Fail(ErrnoError(path, error));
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
    // With WNOHANG waitpid returns 0 while the child still runs.
    if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
    return reaped_;
  }
  void Terminate() override {
    // Until it is reaped, an ended child keeps its pid, so the signal cannot reach a stranger.
    // After reaping, the number may belong to another process, hence the check. This does not
    // reap; Wait or HasExited does.
    if (!reaped_) kill(pid_, SIGKILL);
  }
  void Wait() override {
    while (!reaped_) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, 0);
      // An error other than EINTR, such as ECHILD, will not go away by retrying, so it ends the
      // wait too.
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
    // The deadline is fixed once, so a signal does not extend the wait: with a limit of 500 ms and
    // an interruption after 200, the next poll gets about 300.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd watch{.fd = fd_.get(), .events = POLLIN, .revents = 0};
      // A negative timeout would make poll wait forever; clamped to 0 it just checks once.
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
  if (n < 0) return Result<std::string>::Fail(ErrnoError("/proc/self/exe", errno));
  // readlink cuts a long path off without an error and adds no terminator, so a completely filled
  // buffer may hold only part of the path and is refused.
  if (static_cast<std::size_t>(n) >= path.size()) {
    return Result<std::string>::Fail("/proc/self/exe: the path is too long");
  }
  path.resize(static_cast<std::size_t>(n));
  return path;
}

std::uint32_t LinuxUpdateSystem::ProcessId() { return static_cast<std::uint32_t>(getpid()); }

Result<std::unique_ptr<HeldInstaller>> LinuxUpdateSystem::HoldInstaller(const std::string& path,
                                                                        std::uint64_t max_bytes) {
  using R = Result<std::unique_ptr<HeldInstaller>>;
  // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below use this
  // descriptor, so they apply to the very file that is copied.
  Fd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!file.valid()) return R::Fail(ErrnoError(path, errno));
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return R::Fail(ErrnoError(path, errno));
  if (!S_ISREG(info.st_mode)) return R::Fail(path + ": not a regular file");

  int raw = memfd_create("zarn-installer", MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
  // Kernels that do not know MFD_EXEC reject it with EINVAL; the second try does without it.
  if (raw < 0 && errno == EINVAL) {
    raw = memfd_create("zarn-installer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  }
  if (raw < 0) return R::Fail(ErrnoError("memfd_create", errno));
  Fd copy(raw);
  // One byte past the limit is enough for the size rule to see the excess.
  std::uint64_t left = max_bytes + 1;
  // With a limit of 100, a file of 150 bytes is copied up to byte 101 and no error is raised here;
  // the reader of the copy has to notice the excess.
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
  if (fchmod(copy.get(), 0500) != 0) return R::Fail(ErrnoError("installer copy", errno));
  // Comes after the last write, as the contents are fixed from here on. F_SEAL_SEAL also closes
  // the set of seals itself.
  if (fcntl(copy.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) !=
      0) {
    return R::Fail(ErrnoError("sealing the installer copy", errno));
  }
  // Exec refuses a file open for writing; keep only a read-only descriptor,
  // placed above the low numbers the child's descriptor 3 is made from.
  const std::string self = "/proc/self/fd/" + std::to_string(copy.get());
  // Opened anew through /proc because a dup of `copy` would still be open for writing.
  Fd reopened(open(self.c_str(), O_RDONLY | O_CLOEXEC));
  if (!reopened.valid()) return R::Fail(ErrnoError(self, errno));
  // Takes the lowest free descriptor from 10 up. Were it 3 already, the dup2 in Spawn would have
  // the same source and target.
  Fd high(fcntl(reopened.get(), F_DUPFD_CLOEXEC, 10));
  if (!high.valid()) return R::Fail(ErrnoError("installer copy", errno));
  return std::unique_ptr<HeldInstaller>(std::make_unique<SealedInstaller>(std::move(high)));
}

FileTime LinuxUpdateSystem::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return FileTimeFromTimespec(now);
}

Status LinuxUpdateSystem::RandomBytes(std::uint8_t* out, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    // getrandom may deliver fewer bytes than asked for, so the loop continues behind what has
    // arrived.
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
  if (!urandom.valid()) return Status::Fail(ErrnoError("/dev/urandom", errno));
  // Starts over and overwrites whatever getrandom had already filled in.
  filled = 0;
  while (filled < size) {
    Result<std::size_t> n = ReadSome(urandom.get(), out + filled, size - filled);
    if (!n.ok() || *n == 0) return Status::Fail("/dev/urandom: short read");
    filled += *n;
  }
  return Status::Ok();
}

Result<std::unique_ptr<ChildProcess>> LinuxUpdateSystem::Start(
    const std::string& program, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& environment) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  Result<pid_t> pid = Spawn(program, std::move(argv), -1, environment);
  if (!pid.ok()) return Result<std::unique_ptr<ChildProcess>>::Fail(pid.error());
  return std::unique_ptr<ChildProcess>(std::make_unique<LinuxChild>(*pid));
}

Result<std::unique_ptr<ChildProcess>> LinuxUpdateSystem::StartInstaller(
    HeldInstaller& installer, const std::string& path, const std::vector<std::string>& args) {
  // What runs is the sealed copy, as the child's descriptor 3.
  const int fd = static_cast<SealedInstaller&>(installer).fd();
  // `path` is only the argv[0] the installer sees; it is not opened here.
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());
  // The child resolves this name after the dup2, so it means the child's own descriptor 3.
  Result<pid_t> pid = Spawn("/proc/self/fd/3", std::move(argv), fd);
  if (!pid.ok()) return Result<std::unique_ptr<ChildProcess>>::Fail(pid.error());
  return std::unique_ptr<ChildProcess>(std::make_unique<LinuxChild>(*pid));
}

Result<std::unique_ptr<WatchedProcess>> LinuxUpdateSystem::OpenProcess(std::uint32_t pid) {
  using R = Result<std::unique_ptr<WatchedProcess>>;
  // Larger values would turn negative as a pid_t.
  if (pid == 0 || pid > static_cast<std::uint32_t>(INT_MAX)) return R::Fail("not a process id");
  Fd fd(static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)));
  if (!fd.valid()) return R::Fail(ErrnoError("pidfd_open " + std::to_string(pid), errno));
  return std::unique_ptr<WatchedProcess>(std::make_unique<PidfdProcess>(std::move(fd)));
}

Status LinuxUpdateSystem::StartDetached(const std::string& program,
                                        const std::vector<std::string>& args) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  // The pid is dropped, so the caller learns only whether the start succeeded.
  return Spawn(program, std::move(argv)).status();
}

// Unlike Now, unaffected when the wall clock is set, so it suits measuring intervals.
std::chrono::steady_clock::time_point LinuxUpdateSystem::MonotonicNow() {
  return std::chrono::steady_clock::now();
}

void LinuxUpdateSystem::SleepFor(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

// ---------------------------------------------------------- the updater

std::string UpdateOriginSetting(const std::vector<std::string>& args) {
  // An unset variable is passed on as nullopt, one set to nothing as an empty string.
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

// Members are built in the order the class declares them: library_ first, then system_, then
// updater_, since each takes references to those before it.
LinuxUpdater::LinuxUpdater(System& host, const std::vector<std::string>& args)
    : system_(host.files(), library_),
      updater_(host, system_, library_, LinuxUpdaterSettings(args)) {}

}  // namespace zarn::linux_backend
