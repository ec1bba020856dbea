/*
 * Plays the file system, processes, clocks and HTTP server for update code, all in memory. Files,
 * directories and links are nodes in one map keyed by normalised absolute path, and open files,
 * held installers and child handles refer back to the system by path or index, so the system has
 * to outlive them. Started processes are only recorded; tests decide their fate through the
 * records and the on_start and on_sleep hooks. Public methods take the system's mutex and call one
 * another while holding it, so it must be lockable again by the same thread. HTTP answers are kept
 * per URL under a separate client's lock.
 */
#include "platform/fake/fake_update_ports.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace zarn::fake {
namespace {

// Gives every spelling of a path one map key: "/a/../b/" becomes "/b/" and then "/b". The size
// test keeps the root "/" from turning into an empty string.
std::string Normal(const std::string& path) {
  std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string Parent(const std::string& path) {
  return std::filesystem::path(path).parent_path().generic_string();
}

}  // namespace

// ------------------------------------------------------------------ files

class FakeOutputFile final : public OutputFile {
 public:
  // Expects a normalised path, because Write looks it up in nodes_ as it stands.
  FakeOutputFile(FakeUpdateSystem& system, std::string path)
      : system_(system), path_(std::move(path)) {}
  Result<std::size_t> Write(const std::uint8_t* data, std::size_t size) override {
    std::lock_guard lock(system_.mutex_);
    if (closed_) return Result<std::size_t>::Fail("write after close");
    // Looked up afresh on each write, as no iterator would survive the file being removed or
    // renamed between writes; in that case the write fails.
    auto found = system_.nodes_.find(path_);
    if (found == system_.nodes_.end()) return Result<std::size_t>::Fail(path_ + ": gone");
    // A write may be short, so the caller has to loop: with max_write_bytes at 4, ten bytes go in
    // as 4, 4 and 2.
    const std::size_t n = std::min(size, system_.max_write_bytes);
    found->second.content.append(reinterpret_cast<const char*>(data), n);
    found->second.written = system_.now;
    return n;
  }
  Status Close() override {
    closed_ = true;
    return Status::Ok();
  }

 private:
  FakeUpdateSystem& system_;
  std::string path_;
  bool closed_ = false;
};

// A hold on an installer file. It reads from its own copy of the content, so a test that replaces
// the file with AddFile afterwards does not change what is read or started; the hold on the path
// ends with the object.
class FakeHeldInstaller final : public HeldInstaller {
 public:
  FakeHeldInstaller(FakeUpdateSystem& system, std::string path, std::string content)
      : system_(system), path_(std::move(path)), content_(std::move(content)) {}
  ~FakeHeldInstaller() override { system_.Release(path_); }
  FakeHeldInstaller(const FakeHeldInstaller&) = delete;
  FakeHeldInstaller& operator=(const FakeHeldInstaller&) = delete;
  Result<std::size_t> Read(std::uint8_t* buffer, std::size_t capacity) override {
    // offset_ never passes the end of content_, so the subtraction cannot wrap; at the end n is 0.
    const std::size_t n = std::min(capacity, content_.size() - offset_);
    std::memcpy(buffer, content_.data() + offset_, n);
    offset_ += n;
    return n;
  }
  const std::string& content() const { return content_; }

 private:
  FakeUpdateSystem& system_;
  std::string path_;
  std::string content_;
  std::size_t offset_ = 0;
};

FakeUpdateSystem::FakeUpdateSystem() {
  // The root must exist from the start: it is where the upward recursion in MakeDirectories stops.
  nodes_["/"] = Node{.kind = FileKind::kDirectory, .content = {}, .written = 0, .order = 0};
}

// Stores a node, replacing what was at the path. The caller holds the lock. Neither failing_paths
// nor holds on the path itself are checked here, which lets test set-up bypass them; WriteFile and
// Rename check before they call.
void FakeUpdateSystem::Put(const std::string& path, Node node) {
  const std::string normal = Normal(path);
  (void)MakeDirectories(Parent(normal));
  // Numbered after the parents are made, so new directories sort before their contents. A replaced
  // file gets a new number too and moves to the end of the listing.
  node.order = next_order_++;
  nodes_[normal] = std::move(node);
}

void FakeUpdateSystem::AddFile(const std::string& path, const std::string& content) {
  std::lock_guard lock(mutex_);
  Put(path, Node{.kind = FileKind::kRegular, .content = content, .written = now, .order = 0});
}

void FakeUpdateSystem::AddFileAt(const std::string& path, const std::string& content,
                                 FileTime written) {
  std::lock_guard lock(mutex_);
  Put(path, Node{.kind = FileKind::kRegular, .content = content, .written = written, .order = 0});
}

void FakeUpdateSystem::AddDirectory(const std::string& path) {
  std::lock_guard lock(mutex_);
  (void)MakeDirectories(path);
}

// A link keeps its target in the content field; only CanonicalPath follows it.
void FakeUpdateSystem::AddLink(const std::string& path, const std::string& target) {
  std::lock_guard lock(mutex_);
  Put(path, Node{.kind = FileKind::kLink, .content = target, .written = now, .order = 0});
}

void FakeUpdateSystem::SetWriteTime(const std::string& path, FileTime written) {
  std::lock_guard lock(mutex_);
  // The path must already exist, since at() throws for a missing key.
  nodes_.at(Normal(path)).written = written;
}

std::optional<std::string> FakeUpdateSystem::FileContent(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = nodes_.find(Normal(path));
  // Links are not followed, so a link to a file gives nullopt just as a directory does. Start,
  // CopyFile and HoldInstaller inherit this.
  if (found == nodes_.end() || found->second.kind != FileKind::kRegular) return std::nullopt;
  return found->second.content;
}

bool FakeUpdateSystem::Exists(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return nodes_.contains(Normal(path));
}

// Lists everything under a directory at any depth, in the order the nodes were put there rather
// than by name.
std::vector<std::string> FakeUpdateSystem::Below(const std::string& dir) const {
  std::lock_guard lock(mutex_);
  // The trailing slash keeps siblings out: for "/a" it admits "/a/b" but not "/ab".
  const std::string prefix = Normal(dir) + "/";
  std::vector<std::pair<std::uint64_t, std::string>> found;
  for (const auto& [path, node] : nodes_) {
    if (path.starts_with(prefix)) found.emplace_back(node.order, path);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  paths.reserve(found.size());
  for (auto& [order, path] : found) paths.push_back(std::move(path));
  return paths;
}

std::set<std::string> FakeUpdateSystem::held_installers() const {
  std::lock_guard lock(mutex_);
  return {held_.begin(), held_.end()};
}

// Takes no lock itself; its callers already hold it.
bool FakeUpdateSystem::IsHeld(const std::string& path) const {
  return held_.contains(Normal(path));
}

// Called from the destructor of a held installer with the path already normalised.
void FakeUpdateSystem::Release(const std::string& held_path) {
  std::lock_guard lock(mutex_);
  if (auto found = held_.find(held_path); found != held_.end()) held_.erase(found);
}

Result<FileMeta> FakeUpdateSystem::Metadata(const std::string& path) {
  std::lock_guard lock(mutex_);
  const auto found = nodes_.find(Normal(path));
  // A missing path is a successful answer of kind kMissing, not a failure.
  if (found == nodes_.end()) return FileMeta{.kind = FileKind::kMissing, .last_write = 0};
  return FileMeta{.kind = found->second.kind, .last_write = found->second.written};
}

Result<std::vector<std::string>> FakeUpdateSystem::ListDirectory(const std::string& path) {
  std::lock_guard lock(mutex_);
  const std::string dir = Normal(path);
  const auto found = nodes_.find(dir);
  if (found == nodes_.end() || found->second.kind != FileKind::kDirectory) {
    return Result<std::vector<std::string>>::Fail(dir + ": not a directory");
  }
  std::vector<std::string> names;
  for (const std::string& below : Below(dir)) {
    // Below goes to any depth, so only direct children are kept: for "/a", the entry "/a/b/c" has
    // parent "/a/b" and is skipped.
    if (Parent(below) == dir) names.push_back(std::filesystem::path(below).filename().string());
  }
  return names;
}

// Creates a directory and its missing ancestors, with the lock held by the caller. It climbs to
// the first existing ancestor before creating anything, so a failure on the way leaves the tree
// unchanged. Paths must be absolute, or the climb never reaches the root.
Status FakeUpdateSystem::MakeDirectories(const std::string& path) {
  const std::string normal = Normal(path);
  // Tested before the lookup, so an injected failure applies even to a directory that already
  // exists.
  if (failing_paths.contains(normal)) return Status::Fail(normal + ": injected failure");
  const auto found = nodes_.find(normal);
  if (found != nodes_.end()) {
    return found->second.kind == FileKind::kDirectory ? Status::Ok()
                                                      : Status::Fail(normal + ": not a directory");
  }
  if (Status parent = MakeDirectories(Parent(normal)); !parent.ok()) return parent;
  nodes_[normal] =
      Node{.kind = FileKind::kDirectory, .content = {}, .written = now, .order = next_order_++};
  return Status::Ok();
}

Status FakeUpdateSystem::CreateDirectories(const std::string& path) {
  std::lock_guard lock(mutex_);
  return MakeDirectories(path);
}

Result<std::string> FakeUpdateSystem::ReadFilePrefix(const std::string& path,
                                                     std::size_t max_bytes) {
  std::lock_guard lock(mutex_);
  const auto found = nodes_.find(Normal(path));
  if (found == nodes_.end() || found->second.kind != FileKind::kRegular) {
    return Result<std::string>::Fail(path + ": cannot be read");
  }
  return found->second.content.substr(0, max_bytes);
}

Result<std::string> FakeUpdateSystem::ReadFile(const std::string& path, std::size_t max_bytes) {
  // Asks for one byte more than allowed to tell a full file from one that is too big: with a limit
  // of 10, getting 11 bytes means failure, while exactly 10 passes.
  Result<std::string> prefix = ReadFilePrefix(path, max_bytes + 1);
  if (prefix.ok() && prefix->size() > max_bytes) {
    return Result<std::string>::Fail(path + ": larger than " + std::to_string(max_bytes) +
                                     " bytes");
  }
  return prefix;
}

// Moves a regular file, replacing a file at the target. Unlike Put, it demands that the target's
// directory exists. The write time travels with the node, but its place in listings becomes the
// newest.
Status FakeUpdateSystem::Rename(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  const std::string source = Normal(from);
  const std::string target = Normal(to);
  const auto found = nodes_.find(source);
  if (found == nodes_.end() || found->second.kind != FileKind::kRegular) {
    return Status::Fail(source + ": no such file");
  }
  if (failing_paths.contains(target) || IsHeld(source) || IsHeld(target)) {
    return Status::Fail(target + ": cannot be replaced");
  }
  const auto parent = nodes_.find(Parent(target));
  if (parent == nodes_.end() || parent->second.kind != FileKind::kDirectory) {
    return Status::Fail(target + ": no such directory");
  }
  // Copied out first, because erasing the entry invalidates the iterator.
  Node node = found->second;
  nodes_.erase(found);
  Put(target, std::move(node));
  return Status::Ok();
}

Status FakeUpdateSystem::WriteFile(const std::string& path, std::string_view data) {
  std::lock_guard lock(mutex_);
  const std::string normal = Normal(path);
  if (failing_paths.contains(normal) || IsHeld(normal)) {
    return Status::Fail(normal + ": cannot be written");
  }
  // Checked here because Put would otherwise quietly create the missing directory.
  const auto parent = nodes_.find(Parent(normal));
  if (parent == nodes_.end() || parent->second.kind != FileKind::kDirectory) {
    return Status::Fail(normal + ": no such directory");
  }
  Put(normal,
      Node{.kind = FileKind::kRegular, .content = std::string(data), .written = now, .order = 0});
  return Status::Ok();
}

Status FakeUpdateSystem::CopyFile(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  // Takes a copy of the text, then leaves the target's checks to WriteFile; the copy gets the
  // current write time, not the source's.
  const std::optional<std::string> content = FileContent(from);
  if (!content.has_value()) return Status::Fail(from + ": cannot be read");
  return WriteFile(to, *content);
}

Status FakeUpdateSystem::RemoveFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  const std::string normal = Normal(path);
  const auto found = nodes_.find(normal);
  if (found == nodes_.end()) return Status::Fail(normal + ": no such file");
  if (found->second.kind == FileKind::kDirectory) return Status::Fail(normal + ": a directory");
  if (IsHeld(normal)) return Status::Fail(normal + ": in use");
  nodes_.erase(found);
  return Status::Ok();
}

Status FakeUpdateSystem::RemoveDirectory(const std::string& path) {
  std::lock_guard lock(mutex_);
  const std::string normal = Normal(path);
  const auto found = nodes_.find(normal);
  if (found == nodes_.end() || found->second.kind != FileKind::kDirectory) {
    return Status::Fail(normal + ": not a directory");
  }
  // Contents at any depth block removal, so callers must empty a directory first.
  if (!Below(normal).empty()) return Status::Fail(normal + ": not empty");
  nodes_.erase(found);
  return Status::Ok();
}

Result<std::string> FakeUpdateSystem::CanonicalPath(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Resolves links component by component, as the real call would.
  std::string resolved = "/";
  for (const auto& part : std::filesystem::path(Normal(path)).relative_path()) {
    // Each part is appended to the already resolved prefix: if "/a/link" points to "/b", then
    // "/a/link/f" goes through "/a" and "/b" to "/b/f".
    std::string next = Normal(resolved + "/" + part.string());
    // The bound makes links that point at each other end the loop.
    for (int hops = 0; hops < 8; ++hops) {
      const auto found = nodes_.find(next);
      if (found == nodes_.end()) return Result<std::string>::Fail(next + ": no such file");
      if (found->second.kind != FileKind::kLink) break;
      // The target replaces the whole path so far, so it has to be absolute.
      next = Normal(found->second.content);
    }
    resolved = next;
  }
  return resolved;
}

Result<std::unique_ptr<OutputFile>> FakeUpdateSystem::CreateOutputFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Creating the file empties an existing one, and reports an injected failure, a hold or a
  // missing directory now rather than at the first write.
  if (Status created = WriteFile(path, ""); !created.ok()) {
    return Result<std::unique_ptr<OutputFile>>::Fail(created.error());
  }
  return std::unique_ptr<OutputFile>(std::make_unique<FakeOutputFile>(*this, Normal(path)));
}

Result<std::unique_ptr<HeldInstaller>> FakeUpdateSystem::HoldInstaller(const std::string& path,
                                                                       std::uint64_t max_bytes) {
  std::lock_guard lock(mutex_);
  const std::optional<std::string> content = FileContent(path);
  if (!content.has_value()) {
    return Result<std::unique_ptr<HeldInstaller>>::Fail(path + ": not a file");
  }
  held_.insert(Normal(path));
  // The copy may hold one byte more than max_bytes, so a reader can notice an oversized file: with
  // a limit of 10, a 15-byte file yields 11 bytes.
  return std::unique_ptr<HeldInstaller>(std::make_unique<FakeHeldInstaller>(
      *this, Normal(path), content->substr(0, static_cast<std::size_t>(max_bytes) + 1)));
}

FileTime FakeUpdateSystem::Now() {
  std::lock_guard lock(mutex_);
  return now;
}

Status FakeUpdateSystem::RandomBytes(std::uint8_t* out, std::size_t size) {
  std::lock_guard lock(mutex_);
  if (random_failure.has_value()) return Status::Fail(*random_failure);
  // Distinct names for every call, predictable for the test.
  for (std::size_t i = 0; i < size; ++i) {
    // With next_random_ at 0, four bytes come out as A0 A1 A2 A3, and the next call starts at A1.
    // The cast wraps values past FF.
    out[i] = static_cast<std::uint8_t>(0xA0 + i + next_random_);
  }
  ++next_random_;
  return Status::Ok();
}

// -------------------------------------------------------------- processes

class FakeChild final : public ChildProcess {
 public:
  // Keeps an index rather than a pointer, since started may reallocate as more processes are
  // added. Entries must therefore not be removed while a child handle is in use.
  FakeChild(FakeUpdateSystem& system, std::size_t index) : system_(system), index_(index) {}
  bool HasExited() override {
    std::lock_guard lock(system_.mutex_);
    return system_.started[index_].exited;
  }
  void Terminate() override {
    std::lock_guard lock(system_.mutex_);
    FakeUpdateSystem::Started& process = system_.started[index_];
    // A process that had already exited is not marked terminated, so the flag shows that it was
    // really cut short.
    if (!process.exited) process.terminated = process.exited = true;
  }
  // Never blocks: the process counts as exited as soon as someone waits for it.
  void Wait() override {
    std::lock_guard lock(system_.mutex_);
    system_.started[index_].waited = true;
    system_.started[index_].exited = true;
  }

 private:
  FakeUpdateSystem& system_;
  std::size_t index_;
};

class FakeWatched final : public WatchedProcess {
 public:
  FakeWatched(FakeUpdateSystem& system, bool exits) : system_(system), exits_(exits) {}
  // Returns at once with the answer fixed when the process was opened; the limit is only noted for
  // the test, and no clock moves.
  bool WaitForExit(std::chrono::milliseconds limit) override {
    std::lock_guard lock(system_.mutex_);
    system_.exit_waits.push_back(limit);
    return exits_;
  }

 private:
  FakeUpdateSystem& system_;
  bool exits_;
};

Result<std::unique_ptr<ChildProcess>> FakeUpdateSystem::Start(
    const std::string& program, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& environment) {
  std::lock_guard lock(mutex_);
  // The program must be a regular file in the tree, though nothing is run.
  if (FileContent(program) == std::nullopt) {
    return Result<std::unique_ptr<ChildProcess>>::Fail(program + ": no such program");
  }
  Started process;
  process.program = program;
  process.args = args;
  process.environment = environment;
  started.push_back(std::move(process));
  const std::size_t index = started.size() - 1;
  // Runs after the record is added and before the caller has its handle, so the hook can edit
  // started[index], for instance to make the process exit immediately.
  if (on_start) on_start(index);
  return std::unique_ptr<ChildProcess>(std::make_unique<FakeChild>(*this, index));
}

Result<std::unique_ptr<ChildProcess>> FakeUpdateSystem::StartInstaller(
    HeldInstaller& installer, const std::string& path, const std::vector<std::string>& args) {
  std::lock_guard lock(mutex_);
  Started process;
  process.program = path;
  process.args = args;
  process.from_held_installer = true;
  // Records the bytes under the hold, not those now at the path, so a test can compare the two.
  // The cast requires an installer that came from HoldInstaller.
  process.held_content = static_cast<FakeHeldInstaller&>(installer).content();
  started.push_back(std::move(process));
  const std::size_t index = started.size() - 1;
  if (on_start) on_start(index);
  return std::unique_ptr<ChildProcess>(std::make_unique<FakeChild>(*this, index));
}

Result<std::unique_ptr<WatchedProcess>> FakeUpdateSystem::OpenProcess(std::uint32_t pid) {
  std::lock_guard lock(mutex_);
  const auto found = other_processes.find(pid);
  if (found == other_processes.end()) {
    return Result<std::unique_ptr<WatchedProcess>>::Fail("no such process");
  }
  return std::unique_ptr<WatchedProcess>(std::make_unique<FakeWatched>(*this, found->second));
}

// Leaves only a record: there is no handle to wait on, and on_start is not called.
Status FakeUpdateSystem::StartDetached(const std::string& program,
                                       const std::vector<std::string>& args) {
  std::lock_guard lock(mutex_);
  if (FileContent(program) == std::nullopt) return Status::Fail(program + ": no such program");
  Started process;
  process.program = program;
  process.args = args;
  process.detached = true;
  started.push_back(std::move(process));
  return Status::Ok();
}

std::chrono::steady_clock::time_point FakeUpdateSystem::MonotonicNow() {
  std::lock_guard lock(mutex_);
  return monotonic_;
}

// Returns without sleeping. Only the monotonic clock moves; the file time in now stays as the test
// set it.
void FakeUpdateSystem::SleepFor(std::chrono::milliseconds duration) {
  std::lock_guard lock(mutex_);
  monotonic_ += duration;
  // Called after the clock has moved, so the hook sees the new time and can change what a polling
  // caller finds next.
  if (on_sleep) on_sleep();
}

// Moves the clock without calling on_sleep, so the hook itself can use it without recursing.
void FakeUpdateSystem::Advance(std::chrono::milliseconds duration) {
  std::lock_guard lock(mutex_);
  monotonic_ += duration;
}

// ------------------------------------------------------------------- HTTP

namespace {

class FakeResponse final : public HttpResponse {
 public:
  explicit FakeResponse(FakeHttpAnswer answer) : answer_(std::move(answer)) {}
  int status() const override { return answer_.status; }
  Result<std::size_t> Read(std::uint8_t* buffer, std::size_t capacity) override {
    // The smallest of the three limits wins: a 10-byte body at 4 bytes per read arrives as 4, 4
    // and 2.
    const std::size_t n =
        std::min({capacity, answer_.bytes_per_read, answer_.body.size() - offset_});
    // The error takes the place of the end of the body, so the caller receives all the bytes first
    // and then a failure, like a connection dropped midway.
    if (n == 0 && answer_.read_error.has_value()) {
      return Result<std::size_t>::Fail(*answer_.read_error);
    }
    std::memcpy(buffer, answer_.body.data() + offset_, n);
    offset_ += n;
    return n;
  }

 private:
  FakeHttpAnswer answer_;
  std::size_t offset_ = 0;
};

}  // namespace

// Sets the answer for one exact URL, replacing an earlier one. It is not used up, so repeated
// requests get it again.
void FakeHttpClient::Answer(const std::string& url, FakeHttpAnswer answer) {
  std::lock_guard lock(mutex_);
  answers_[url] = std::move(answer);
}

// Returns a copy, so the caller can go through it while further requests are recorded.
std::vector<FakeHttpClient::Seen> FakeHttpClient::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> FakeHttpClient::urls() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> urls;
  for (const Seen& seen : requests_) urls.push_back(seen.url);
  return urls;
}

Result<std::unique_ptr<HttpResponse>> FakeHttpClient::Get(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  // Recorded before the lookup, so requests that fail are seen too.
  requests_.push_back(
      Seen{.url = request.url, .time_limit = request.time_limit, .allow_http = request.allow_http});
  const auto found = answers_.find(request.url);
  if (found == answers_.end()) {
    return Result<std::unique_ptr<HttpResponse>>::Fail("connection refused");
  }
  if (found->second.fails_with.has_value()) {
    return Result<std::unique_ptr<HttpResponse>>::Fail(*found->second.fails_with);
  }
  // The response gets its own copy of the answer, so each request reads the body from the start
  // and a later Answer call does not disturb it.
  return std::unique_ptr<HttpResponse>(std::make_unique<FakeResponse>(found->second));
}

}  // namespace zarn::fake
