// The updater's ports: what the update check, the handoff launcher and
// updater mode need from the platform beyond the host's System port (which
// still provides the named mutex, the data root and the log). Files go
// through the host's file port. Back ends live
// in src/platform/<name>/update_*. Unless a comment says otherwise these may
// be called from the update-check worker thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_core/file_port.h"
#include "host_core/result.h"
#include "windows_update/update_crypto.h"

namespace zarn {

// Something read front to back: a response body, an open file.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `capacity` bytes; 0 is the end.
  virtual Result<std::size_t> Read(std::uint8_t* buffer, std::size_t capacity) = 0;
};

// The installer, opened so that nothing can change, rename or delete what
// is verified before it has run; it is read from its start and later run.
class HeldInstaller : public ByteSource {};

// A process this process started.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  // Non-blocking.
  virtual bool HasExited() = 0;
  virtual void Terminate() = 0;
  // Blocks until it has ended.
  virtual void Wait() = 0;
};

// Another process, opened so that a reused process id cannot be mistaken
// for it.
class WatchedProcess {
 public:
  virtual ~WatchedProcess() = default;
  // True when it ended within `limit`.
  virtual bool WaitForExit(std::chrono::milliseconds limit) = 0;
};

class UpdateSystem {
 public:
  virtual ~UpdateSystem() = default;

  // ----- this process
  // Elevated (administrator, root); true when it cannot be told.
  virtual bool Elevated() = 0;
  virtual Result<std::string> ExecutablePath() = 0;
  virtual std::uint32_t ProcessId() = 0;
  // The executable's file name of an installation ("zarn.exe" on Windows).
  virtual std::string InstalledExecutableName() const = 0;

  // ----- files: the host's file port (host_core/file_port.h)
  virtual FilePort& files() = 0;
  // Opens a regular file for HeldInstaller's guarantee. A back end may read
  // it all up front: it then keeps at most `max_bytes` + 1 bytes, enough for
  // the size rule to see that there is more.
  virtual Result<std::unique_ptr<HeldInstaller>> HoldInstaller(const std::string& path,
                                                               std::uint64_t max_bytes) = 0;
  virtual FileTime Now() = 0;

  // ----- the system's random generator
  virtual Status RandomBytes(std::uint8_t* out, std::size_t size) = 0;

  // ----- signatures and digests
  virtual UpdateCrypto& crypto() = 0;

  // ----- processes
  // The child has this process's environment with `environment` (name,
  // value) set on top.
  virtual Result<std::unique_ptr<ChildProcess>> Start(
      const std::string& program, const std::vector<std::string>& args,
      const std::vector<std::pair<std::string, std::string>>& environment) = 0;
  virtual Result<std::unique_ptr<ChildProcess>> StartInstaller(
      HeldInstaller& installer, const std::string& path, const std::vector<std::string>& args) = 0;
  // Fails when there is no such process (or it cannot be opened).
  virtual Result<std::unique_ptr<WatchedProcess>> OpenProcess(std::uint32_t pid) = 0;
  // Starts `program` and lets it run on after this process ends.
  virtual Status StartDetached(const std::string& program,
                               const std::vector<std::string>& args) = 0;

  // ----- waiting
  virtual std::chrono::steady_clock::time_point MonotonicNow() = 0;
  virtual void SleepFor(std::chrono::milliseconds duration) = 0;
};

// ---------------------------------------------------------------------- HTTP

struct HttpRequest {
  std::string url;
  // The whole request, connection to last byte.
  std::chrono::milliseconds time_limit{0};
  // Plain http is refused unless this is set (a loopback service origin).
  bool allow_http = false;
  // Checked while the request runs; set, it ends the request with an error.
  const std::atomic<bool>* cancelled = nullptr;
};

// A response whose status arrived; the body is read through ByteSource. A
// transport failure while reading is a read error.
class HttpResponse : public ByteSource {
 public:
  virtual int status() const = 0;
};

// Blocking; never follows redirects.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual Result<std::unique_ptr<HttpResponse>> Get(const HttpRequest& request) = 0;
};

}  // namespace zarn
