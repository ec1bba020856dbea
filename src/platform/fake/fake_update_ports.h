// The updater's ports in memory: a small file tree (files, directories and
// links with write times, listed in creation order), scripted processes, a
// settable clock and random source, and an HTTP client answering from a
// table. Safe to use from the update-check worker thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "update_library/sodium_crypto.h"
#include "windows_update/update_ports.h"

namespace zarn::fake {

class FakeUpdateSystem final : public UpdateSystem, public FilePort {
 public:
  FakeUpdateSystem();

  // ----- set up by the test
  bool elevated = false;
  std::string executable_path = "/opt/zarn/zarn.exe";
  std::string installed_executable_name = "zarn.exe";
  std::uint32_t process_id = 4242;
  FileTime now = FileTime{133'000'000'000'000'000};  // wall clock, file-time units
  std::optional<std::string> random_failure;         // RandomBytes fails with this
  std::size_t max_write_bytes = SIZE_MAX;            // per OutputFile::Write call
  std::set<std::string> failing_paths;  // writes, copies and directory creation fail here

  // A process started by Start; the test decides how it behaves.
  struct Started {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> environment;  // set by Start
    bool from_held_installer = false;
    std::string held_content;  // what a held installer would run
    bool detached = false;
    bool exited = false;
    bool terminated = false;
    bool waited = false;
  };
  std::vector<Started> started;
  // Called right after a Start (with its index) and after every SleepFor.
  std::function<void(std::size_t)> on_start;
  std::function<void()> on_sleep;
  // Other processes, by id: whether each ends within a WaitForExit limit.
  std::map<std::uint32_t, bool> other_processes;
  std::vector<std::chrono::milliseconds> exit_waits;

  // ----- the file tree
  void AddFile(const std::string& path, const std::string& content);
  void AddFileAt(const std::string& path, const std::string& content, FileTime written);
  void AddDirectory(const std::string& path);
  void AddLink(const std::string& path, const std::string& target);
  void SetWriteTime(const std::string& path, FileTime written);
  std::optional<std::string> FileContent(const std::string& path) const;
  bool Exists(const std::string& path) const;
  // Paths below `dir`, in creation order.
  std::vector<std::string> Below(const std::string& dir) const;
  std::set<std::string> held_installers() const;

  // UpdateSystem
  bool Elevated() override { return elevated; }
  Result<std::string> ExecutablePath() override { return executable_path; }
  std::uint32_t ProcessId() override { return process_id; }
  std::string InstalledExecutableName() const override { return installed_executable_name; }
  FilePort& files() override { return *this; }
  // FilePort
  Result<std::string> ReadFile(const std::string& path, std::size_t max_bytes) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Result<FileMeta> Metadata(const std::string& path) override;
  Result<std::vector<std::string>> ListDirectory(const std::string& path) override;
  Status CreateDirectories(const std::string& path) override;
  Result<std::string> ReadFilePrefix(const std::string& path, std::size_t max_bytes) override;
  Status WriteFile(const std::string& path, std::string_view data) override;
  Status CopyFile(const std::string& from, const std::string& to) override;
  Status RemoveFile(const std::string& path) override;
  Status RemoveDirectory(const std::string& path) override;
  Result<std::string> CanonicalPath(const std::string& path) override;
  Result<std::unique_ptr<OutputFile>> CreateOutputFile(const std::string& path) override;
  // UpdateSystem
  Result<std::unique_ptr<HeldInstaller>> HoldInstaller(const std::string& path,
                                                       std::uint64_t max_bytes) override;
  FileTime Now() override;
  Status RandomBytes(std::uint8_t* out, std::size_t size) override;
  // Real signatures and digests: the tests sign with the same library.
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

  // Moves the monotonic clock on, as time passing between Commands would.
  void Advance(std::chrono::milliseconds duration);

 private:
  SodiumCrypto crypto_;
  struct Node {
    FileKind kind = FileKind::kRegular;
    std::string content;  // a file's bytes, a link's target
    FileTime written = 0;
    std::uint64_t order = 0;
  };
  friend class FakeOutputFile;
  friend class FakeHeldInstaller;
  friend class FakeChild;
  friend class FakeWatched;

  Status MakeDirectories(const std::string& path);
  void Put(const std::string& path, Node node);
  void Release(const std::string& held_path);
  bool IsHeld(const std::string& path) const;

  mutable std::recursive_mutex mutex_;
  std::map<std::string, Node> nodes_;
  std::uint64_t next_order_ = 1;
  std::uint8_t next_random_ = 0;
  std::multiset<std::string> held_;
  std::chrono::steady_clock::time_point monotonic_{};
};

struct FakeHttpAnswer {
  int status = 200;
  std::string body;
  std::size_t bytes_per_read = 65536;     // at most this many per Read
  std::optional<std::string> read_error;  // after the body: the connection broke
  std::optional<std::string> fails_with;  // Get itself fails (no status)
};

class FakeHttpClient final : public HttpClient {
 public:
  // By URL; a URL without an answer fails as if refused.
  void Answer(const std::string& url, FakeHttpAnswer answer);

  struct Seen {
    std::string url;
    std::chrono::milliseconds time_limit;
    bool allow_http;
  };
  std::vector<Seen> requests() const;
  std::vector<std::string> urls() const;

  Result<std::unique_ptr<HttpResponse>> Get(const HttpRequest& request) override;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, FakeHttpAnswer> answers_;
  std::vector<Seen> requests_;
};

}  // namespace zarn::fake
