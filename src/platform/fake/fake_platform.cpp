/*
 * Implements the host's platform interfaces in memory, so that host code can run without real
 * windows, files or timers. Most calls are written as text to one shared Journal, which can also
 * be told to make a given call fail; the objects then change plain state such as maps, flags and
 * stored callbacks. The event loop, windows, views and tray register themselves with FakePlatform
 * when built and deregister when destroyed, so the live objects can be reached from there. Outside
 * events are produced by calling methods such as RequestClose, FireTimer or StartNavigation, which
 * invoke the handlers the host installed. FakeEventLoop::Run stands in for running time by working
 * through a list of steps and handling queued events after each.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <utility>

namespace zarn::fake {

// ------------------------------------------------------------------ journal

Status Journal::Record(std::string call) {
  // Looked up before the push, because the move leaves call without a dependable value.
  const auto failure = failures_.find(call);
  // Failing calls are recorded too, so the journal shows attempts and not just successes.
  calls_.push_back(std::move(call));
  if (failure != failures_.end()) {
    return Status::Fail(failure->second);
  }
  return Status::Ok();
}

// The key must equal the whole recorded text, arguments included, for example "ReadFile a.txt".
// The entry is not used up: each later matching call fails until the description is replaced. It
// affects only methods that look at the Status from Record.
void Journal::Fail(std::string call, std::string description) {
  failures_[std::move(call)] = std::move(description);
}

bool Journal::Has(std::string_view call) const { return IndexOf(call) >= 0; }

// Gives the position of the first matching call, or -1. Comparing two positions shows which call
// came first; position 0 is a real match, which is why Has tests for >= 0.
int Journal::IndexOf(std::string_view call) const {
  const auto it = std::find(calls_.begin(), calls_.end(), call);
  return it == calls_.end() ? -1 : static_cast<int>(it - calls_.begin());
}

std::string_view WindowName(WindowRole role) { return role == WindowRole::kMain ? "main" : "mini"; }

// ------------------------------------------------------------------- system

namespace {

// Holds a name in the shared set for as long as the handle lives. It keeps references to the
// journal and the set, so both must outlive it.
class FakeMutex final : public NamedMutex {
 public:
  FakeMutex(Journal& journal, std::set<std::string>& held, std::string name)
      : journal_(journal), held_(held), name_(std::move(name)) {
    held_.insert(name_);
  }
  ~FakeMutex() override {
    held_.erase(name_);
    journal_.Record("CloseMutex " + name_);
  }
  // A copy would erase the name from the set when either of the two was destroyed.
  FakeMutex(const FakeMutex&) = delete;
  FakeMutex& operator=(const FakeMutex&) = delete;

 private:
  Journal& journal_;
  std::set<std::string>& held_;
  std::string name_;
};

}  // namespace

// Plays the part of another instance's broadcast. False means that no listener is installed, so
// nothing was delivered.
bool FakeSystem::DeliverInstanceMessage() {
  if (!instance_listener_) {
    return false;
  }
  instance_listener_();
  return true;
}

// A variable set to an empty string is still returned as present; only a missing one gives
// nullopt.
std::optional<std::string> FakeSystem::GetEnv(const std::string& name) const {
  journal_.Record("GetEnv " + name);
  const auto it = env.find(name);
  if (it == env.end()) {
    return std::nullopt;
  }
  return it->second;
}

std::optional<std::string> FakeSystem::LocalAppDataDir() const {
  journal_.Record("LocalAppDataDir");
  return local_app_data;
}

Result<MutexOpen> FakeSystem::OpenMutex(const std::string& name) {
  if (Status status = journal_.Record("OpenMutex " + name); !status.ok()) {
    return Result<MutexOpen>::Fail(status.error());
  }
  MutexOpen open;
  // Must be worked out before the handle is made, because FakeMutex adds the name to mutexes_held
  // and every open would then look like a second one.
  open.already_existed = mutexes_held_elsewhere.contains(name) || mutexes_held.contains(name);
  open.handle = std::make_unique<FakeMutex>(journal_, mutexes_held, name);
  return open;
}

Status FakeSystem::RegisterInstanceMessage(const std::string& name) {
  return journal_.Record("RegisterInstanceMessage " + name);
}

Status FakeSystem::BroadcastInstanceMessage() {
  return journal_.Record("BroadcastInstanceMessage");
}

Status FakeSystem::ListenForInstanceMessage(std::function<void()> on_message) {
  Status status = journal_.Record("ListenForInstanceMessage");
  // A failed registration leaves any earlier listener in place.
  if (status.ok()) {
    instance_listener_ = std::move(on_message);
  }
  return status;
}

Result<std::string> FakeSystem::ReadFile(const std::string& path, std::size_t max_bytes) {
  if (Status status = journal_.Record("ReadFile " + path); !status.ok()) {
    return Result<std::string>::Fail(status.error());
  }
  const auto it = file_contents.find(path);
  if (it == file_contents.end()) {
    return Result<std::string>::Fail("The system cannot find the file.");
  }
  // A file of exactly max_bytes is accepted. Larger ones are refused outright, whereas
  // ReadFilePrefix cuts them short: with a limit of 4, a 10-byte file fails here and yields its
  // first 4 bytes there.
  if (it->second.size() > max_bytes) {
    return Result<std::string>::Fail("The file is larger than " + std::to_string(max_bytes) +
                                     " bytes.");
  }
  return it->second;
}

// Replaces the whole content or creates the entry. The parent directory need not exist in
// directories.
Status FakeSystem::WriteFile(const std::string& path, std::string_view data) {
  if (Status status = journal_.Record("WriteFile " + path); !status.ok()) {
    return status;
  }
  if (read_only_paths.contains(path)) {
    return Status::Fail("Access is denied.");
  }
  file_contents[path] = std::string(data);
  return Status::Ok();
}

// Replaces an existing destination. Both error checks come before any change, so a failed rename
// leaves the files as they were.
Status FakeSystem::Rename(const std::string& from, const std::string& to) {
  if (Status status = journal_.Record("Rename " + from + " " + to); !status.ok()) {
    return status;
  }
  const auto it = file_contents.find(from);
  if (it == file_contents.end()) {
    return Status::Fail("The system cannot find the file.");
  }
  if (read_only_paths.contains(to)) {
    return Status::Fail("Access is denied.");
  }
  // The content is taken out before the erase, which destroys the entry that it points to. This
  // order also keeps the file when from and to are the same path.
  std::string content = std::move(it->second);
  file_contents.erase(it);
  file_contents[to] = std::move(content);
  return Status::Ok();
}

Status FakeSystem::CreateDirectories(const std::string& path) {
  if (Status status = journal_.Record("CreateDirectories " + path); !status.ok()) {
    return status;
  }
  directories.insert(path);
  return Status::Ok();
}

Result<std::string> FakeSystem::ReadFilePrefix(const std::string& path, std::size_t max_bytes) {
  if (Status status = journal_.Record("ReadFilePrefix " + path); !status.ok()) {
    return Result<std::string>::Fail(status.error());
  }
  const auto it = file_contents.find(path);
  if (it == file_contents.end()) {
    return Result<std::string>::Fail("The system cannot find the file.");
  }
  return it->second.substr(0, max_bytes);
}

Status FakeSystem::CopyFile(const std::string& from, const std::string& to) {
  if (Status status = journal_.Record("CopyFile " + from + " " + to); !status.ok()) {
    return status;
  }
  const auto it = file_contents.find(from);
  if (it == file_contents.end()) return Status::Fail("The system cannot find the file.");
  if (read_only_paths.contains(to)) return Status::Fail("Access is denied.");
  file_contents[to] = it->second;
  return Status::Ok();
}

Status FakeSystem::RemoveFile(const std::string& path) {
  if (Status status = journal_.Record("RemoveFile " + path); !status.ok()) {
    return status;
  }
  // Tested before existence, so a read-only path with no file reports denied access, not a missing
  // file.
  if (read_only_paths.contains(path)) return Status::Fail("Access is denied.");
  if (file_contents.erase(path) == 0) return Status::Fail("The system cannot find the file.");
  return Status::Ok();
}

Status FakeSystem::RemoveDirectory(const std::string& path) {
  if (Status status = journal_.Record("RemoveDirectory " + path); !status.ok()) {
    return status;
  }
  // This goes through the public method, so the journal gains a "ListDirectory" entry after
  // "RemoveDirectory", and a failure set for that listing makes the removal fail as well. A
  // directory that does not exist is also reported from there.
  Result<std::vector<std::string>> entries = ListDirectory(path);
  if (!entries.ok()) return Status::Fail(entries.error());
  if (!entries->empty()) return Status::Fail("The directory is not empty.");
  directories.erase(path);
  return Status::Ok();
}

// Derives the direct children from the full paths of files and directories. With "a/b.txt" and
// "a/c/d.txt" stored, listing "a" gives "b.txt" and "c".
Result<std::vector<std::string>> FakeSystem::ListDirectory(const std::string& path) {
  using R = Result<std::vector<std::string>>;
  if (Status status = journal_.Record("ListDirectory " + path); !status.ok()) {
    return R::Fail(status.error());
  }
  if (!directories.contains(path)) return R::Fail("The system cannot find the path.");
  // The trailing slash keeps a sibling such as "ab" out of the listing of "a", and keeps "a" from
  // listing itself.
  const std::string prefix = path + "/";
  // A set, because a subdirectory can turn up many times, once for itself and once for each path
  // below it. It also makes the result sorted.
  std::set<std::string> names;
  const auto add_child = [&](const std::string& entry) {
    if (entry.starts_with(prefix)) {
      const std::string rest = entry.substr(prefix.size());
      // Without a further slash find returns npos, and substr then keeps the whole rest.
      names.insert(rest.substr(0, rest.find('/')));
    }
  };
  for (const auto& [file, content] : file_contents) add_child(file);
  for (const std::string& dir : directories) add_child(dir);
  return std::vector<std::string>(names.begin(), names.end());
}

// A missing path is a successful answer of kind kMissing. An error comes back only when the
// journal was told to fail this call.
Result<FileMeta> FakeSystem::Metadata(const std::string& path) {
  if (Status status = journal_.Record("Metadata " + path); !status.ok()) {
    return Result<FileMeta>::Fail(status.error());
  }
  if (file_contents.contains(path)) return FileMeta{.kind = FileKind::kRegular, .last_write = 0};
  if (directories.contains(path)) return FileMeta{.kind = FileKind::kDirectory, .last_write = 0};
  return FileMeta{.kind = FileKind::kMissing, .last_write = 0};
}

// Paths are returned unchanged, with no resolving of links or dots, but the path must exist as a
// file or a directory.
Result<std::string> FakeSystem::CanonicalPath(const std::string& path) {
  if (Status status = journal_.Record("CanonicalPath " + path); !status.ok()) {
    return Result<std::string>::Fail(status.error());
  }
  if (!file_contents.contains(path) && !directories.contains(path)) {
    return Result<std::string>::Fail("The system cannot find the file.");
  }
  return path;
}

namespace {

// Appends to the fake system's file as it is written.
class FakeSystemOutputFile final : public OutputFile {
 public:
  FakeSystemOutputFile(std::map<std::string, std::string>& files, std::string path)
      : files_(files), path_(std::move(path)) {}
  // Looks the path up on each write, so bytes show in file_contents at once, before Close. If the
  // entry was removed in between, the write creates it again. Writes are not journalled and report
  // the full size.
  Result<std::size_t> Write(const std::uint8_t* data, std::size_t size) override {
    files_[path_].append(reinterpret_cast<const char*>(data), size);
    return size;
  }
  Status Close() override { return Status::Ok(); }

 private:
  std::map<std::string, std::string>& files_;
  std::string path_;
};

}  // namespace

Result<std::unique_ptr<OutputFile>> FakeSystem::CreateOutputFile(const std::string& path) {
  using R = Result<std::unique_ptr<OutputFile>>;
  if (Status status = journal_.Record("CreateOutputFile " + path); !status.ok()) {
    return R::Fail(status.error());
  }
  if (read_only_paths.contains(path)) return R::Fail("Access is denied.");
  // The index creates a missing entry and clear empties an existing one, so the file exists with
  // no content even if nothing is written.
  file_contents[path].clear();
  return std::unique_ptr<OutputFile>(std::make_unique<FakeSystemOutputFile>(file_contents, path));
}

void FakeSystem::OpenExternal(const std::string& url) {
  journal_.Record("OpenExternal " + url);
  opened.push_back(url);
}

// The journal entry leaves out the wording; caption and text are kept in fatal_messages instead.
void FakeSystem::ShowFatalMessage(const std::string& caption, const std::string& text) {
  journal_.Record("ShowFatalMessage");
  fatal_messages.push_back(FatalMessage{caption, text});
}

void FakeSystem::Log(const std::string& line) { log.push_back(line); }

// The new window is stored before the watcher runs, so code that reads foreground from the
// callback sees the new value. It is stored even when nobody watches and the result is false.
bool FakeSystem::ChangeForeground(NativeWindow window) {
  foreground = window;
  if (!foreground_watcher_) return false;
  foreground_watcher_(window);
  return true;
}

bool FakeSystem::ChangeSessionLock(bool locked) {
  if (!lock_watcher_) return false;
  lock_watcher_(locked);
  return true;
}

// The callback carries no value; a listener learns the new state by calling OnBattery, so
// on_battery should be set before this call.
bool FakeSystem::BroadcastPower() {
  if (!power_watcher_) return false;
  power_watcher_();
  return true;
}

WindowFacts FakeSystem::DescribeWindow(NativeWindow window) {
  const auto it = windows.find(window);
  if (it != windows.end()) return it->second;
  // An unknown window is described as its own root owner with the other facts left empty, so
  // callers always get an answer.
  return WindowFacts{
      .root_owner = window, .process_id = {}, .class_name = {}, .desktop_shell = false};
}

std::optional<std::string> FakeSystem::ProcessImagePath(std::uint32_t pid) {
  journal_.Record("ProcessImagePath " + std::to_string(pid));
  const auto it = process_images.find(pid);
  if (it == process_images.end()) return std::nullopt;
  return it->second;
}

// The watcher is replaced only on success; after a failure ChangeForeground goes on calling the
// earlier one, if there was one. WatchSessionLock and WatchPower work the same way.
Status FakeSystem::WatchForeground(std::function<void(NativeWindow)> changed) {
  Status status = journal_.Record("WatchForeground");
  if (status.ok()) foreground_watcher_ = std::move(changed);
  return status;
}

void FakeSystem::StopWatchingForeground() {
  journal_.Record("StopWatchingForeground");
  foreground_watcher_ = nullptr;
}

Status FakeSystem::WatchSessionLock(std::function<void(bool locked)> changed) {
  Status status = journal_.Record("WatchSessionLock");
  if (status.ok()) lock_watcher_ = std::move(changed);
  return status;
}

void FakeSystem::StopWatchingSessionLock() {
  journal_.Record("StopWatchingSessionLock");
  lock_watcher_ = nullptr;
}

std::optional<bool> FakeSystem::OnBattery() {
  journal_.Record("OnBattery");
  return on_battery;
}

Status FakeSystem::WatchPower(std::function<void()> changed) {
  Status status = journal_.Record("WatchPower");
  if (status.ok()) power_watcher_ = std::move(changed);
  return status;
}

void FakeSystem::StopWatchingPower() {
  journal_.Record("StopWatchingPower");
  power_watcher_ = nullptr;
}

// --------------------------------------------------------------- event loop

FakeEventLoop::FakeEventLoop(FakePlatform& platform, Journal& journal)
    : platform_(platform), journal_(journal) {
  // Lets FakePlatform reach the loop, which it does not own; the destructor clears the pointer
  // again.
  platform_.loop_ = this;
}

FakeEventLoop::~FakeEventLoop() {
  platform_.loop_ = nullptr;
  journal_.Record("DestroyEventLoop");
}

void FakeEventLoop::Post(HostEvent event) {
  // The lock guards both queue_ and posted_, so that events may be posted from other threads.
  const std::lock_guard lock(mutex_);
  // The name is taken before the event is moved into the queue. posted_ keeps it after the event
  // has been handled, as a history of everything posted.
  posted_.push_back(EventName(event));
  queue_.push_back(std::move(event));
}

std::vector<std::string_view> FakeEventLoop::posted() const {
  const std::lock_guard lock(mutex_);
  return posted_;
}

// The lock ends with this function, so the handler runs without it and can post further events.
std::optional<HostEvent> FakeEventLoop::TakeNext() {
  const std::lock_guard lock(mutex_);
  if (queue_.empty()) {
    return std::nullopt;
  }
  HostEvent event = std::move(queue_.front());
  queue_.pop_front();
  return event;
}

// Handles events in the order they were posted, including those that handlers add along the way,
// until the queue is empty, Quit is called or the handler is cleared. Events left after Quit stay
// in the queue.
void FakeEventLoop::RunUntilIdle() {
  // A running loop draws what is shown before it handles what is queued.
  if (running_) {
    for (const WindowRole role : {WindowRole::kMain, WindowRole::kMini}) {
      // Looked up afresh for each role, since a frame callback of the main window may have
      // destroyed the mini window.
      FakeWindow* window = platform_.window(role);
      if (window != nullptr && window->IsVisible()) window->DrawFrame();
    }
  }
  // Without a handler events stay queued, as in a loop not yet dispatching.
  while (!quit_ && handler_) {
    std::optional<HostEvent> event = TakeNext();
    if (!event.has_value()) {
      return;
    }
    handler_(std::move(*event));
  }
}

void FakeEventLoop::SetHandler(std::function<void(HostEvent)> handler) {
  journal_.Record("SetEventHandler");
  handler_ = std::move(handler);
}

// No clock is involved. The period only goes into the journal, and the tick runs when FireTimer is
// called with the returned id.
TimerId FakeEventLoop::StartTimer(std::chrono::milliseconds period, std::function<void()> tick) {
  journal_.Record("StartTimer " + std::to_string(period.count()));
  const TimerId id = next_timer_++;
  timers_[id] = std::move(tick);
  return id;
}

void FakeEventLoop::StopTimer(TimerId id) {
  journal_.Record("StopTimer");
  timers_.erase(id);
}

std::vector<TimerId> FakeEventLoop::running_timers() const {
  std::vector<TimerId> ids;
  for (const auto& [id, tick] : timers_) ids.push_back(id);
  return ids;
}

// Runs the tick once and leaves the timer in place, so it can fire again. False means that the
// timer was never started or has been stopped.
bool FakeEventLoop::FireTimer(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) {
    return false;
  }
  it->second();
  return true;
}

// Handles what is already queued, then runs each step of while_running and whatever that step
// caused. It returns after the last step even if nobody called Quit, so it cannot hang waiting for
// events.
void FakeEventLoop::Run() {
  journal_.Record("RunEventLoop");
  // Set before the first RunUntilIdle, which draws visible windows only while the loop is running.
  running_ = true;
  RunUntilIdle();
  for (const std::function<void()>& step : platform_.while_running) {
    if (quit_) {
      break;
    }
    step();
    RunUntilIdle();
  }
  running_ = false;
  journal_.Record("EventLoopEnded");
}

// Only sets the flag. The event being handled finishes first, and then RunUntilIdle and Run stop
// before their next event or step.
void FakeEventLoop::Quit() {
  journal_.Record("QuitEventLoop");
  quit_ = true;
}

// ------------------------------------------------------------------- window

FakeWindow::FakeWindow(FakePlatform& platform, Journal& journal, WindowOptions options)
    : platform_(platform),
      journal_(journal),
      options_(std::move(options)),
      name_(WindowName(options_.role)) {
  (options_.role == WindowRole::kMain ? platform_.main_ : platform_.mini_) = this;
}

FakeWindow::~FakeWindow() {
  FakeWindow*& slot = options_.role == WindowRole::kMain ? platform_.main_ : platform_.mini_;
  // A newer window of the same role may have taken the slot already; clearing it then would hide a
  // live window from the platform.
  if (slot == this) {
    slot = nullptr;
  }
  journal_.Record("DestroyWindow " + name_);
}

// Only tells the host that the user asked to close. The window is neither hidden nor destroyed
// here; that is up to the handler.
bool FakeWindow::RequestClose() {
  if (!close_handler_) {
    return false;
  }
  close_handler_();
  return true;
}

void FakeWindow::Show() {
  journal_.Record("Show " + name_);
  visible_ = true;
}

void FakeWindow::Hide() {
  journal_.Record("Hide " + name_);
  visible_ = false;
}

Status FakeWindow::ApplyIcons() { return journal_.Record("ApplyIcons " + name_); }

void FakeWindow::ApplyTitleBarColours(const TitleBarColours& colours) {
  journal_.Record("TitleBarColours " + name_);
  title_bar_ = colours;
}

void FakeWindow::SetCloseRequestHandler(std::function<void()> handler) {
  journal_.Record("SetCloseRequestHandler " + name_);
  close_handler_ = std::move(handler);
}

bool FakeWindow::ChangeActivation() {
  if (!activation_handler_) return false;
  activation_handler_();
  return true;
}

NativeWindow FakeWindow::NativeHandle() const {
  return options_.role == WindowRole::kMain ? kMainWindowHandle : kMiniWindowHandle;
}

// Ends in the same visible state as Show; only the journal entry tells the two apart.
void FakeWindow::ShowInactiveOnTop() {
  journal_.Record("ShowInactiveOnTop " + name_);
  visible_ = true;
}

Status FakeWindow::BeginMoveDrag() { return journal_.Record("BeginMoveDrag " + name_); }

// The callback waits for the next DrawFrame, even when a first frame has already been drawn.
void FakeWindow::AfterFirstFrame(std::function<void()> callback) {
  journal_.Record("AfterFirstFrame " + name_);
  after_first_frame_.push_back(std::move(callback));
}

// Records "FirstFrame" once per window but runs waiting callbacks on each call. RunUntilIdle calls
// it for visible windows while the loop runs.
void FakeWindow::DrawFrame() {
  if (!drawn_) {
    journal_.Record("FirstFrame " + name_);
    drawn_ = true;
  }
  // A callback may destroy this window; take the list first.
  std::vector<std::function<void()>> waiting = std::move(after_first_frame_);
  // A moved-from vector has no promised content, so it is emptied explicitly. Callbacks added
  // while the loop below runs go into this list and wait for the next frame.
  after_first_frame_.clear();
  // Works on the local list and touches no member afterwards, because the window may be gone by
  // then.
  for (std::function<void()>& callback : waiting) callback();
}

void FakeWindow::SetActivationHandler(std::function<void()> handler) {
  journal_.Record("SetActivationHandler " + name_);
  activation_handler_ = std::move(handler);
}

// ----------------------------------------------------------------- web view

FakeWebView::FakeWebView(FakePlatform& platform, Journal& journal, WebViewOptions options,
                         bool separate, std::string parent)
    : platform_(platform),
      journal_(journal),
      options_(std::move(options)),
      separate_(separate),
      name_(separate ? "mini view" : "web view"),
      parent_(std::move(parent)) {
  (separate_ ? platform_.separate_view_ : platform_.web_view_) = this;
}

FakeWebView::~FakeWebView() {
  FakeWebView*& slot = separate_ ? platform_.separate_view_ : platform_.web_view_;
  // As with windows, the slot is cleared only if it still points to this view.
  if (slot == this) {
    slot = nullptr;
  }
  journal_.Record(separate_ ? "DestroySeparateMiniView" : "DestroyWebView");
}

Status FakeWebView::MoveTo(Window& parent) {
  // The reference cast throws std::bad_cast when the parent is not a FakeWindow.
  const auto& window = dynamic_cast<const FakeWindow&>(parent);
  const std::string target(window.name());
  // parent_ changes only after this succeeds, so a failed move leaves the view with its old
  // window.
  if (Status status = journal_.Record("MoveWebView " + target); !status.ok()) return status;
  parent_ = target;
  return Status::Ok();
}

// Asks the navigation handler first; without one the navigation proceeds. A refusal leaves source
// alone and does not call the new-document handler.
bool FakeWebView::StartNavigation(const NavigationStart& navigation) {
  const bool proceed = !navigation_handler_ || navigation_handler_(navigation);
  // Every navigation that proceeds commits a new document here.
  if (proceed) {
    // Updated before the handler runs, so the handler already sees the new address.
    source = navigation.url;
    if (new_document_handler_) new_document_handler_();
  }
  return proceed;
}

std::optional<NewWindowDecision> FakeWebView::RequestNewWindow(const NewWindowRequest& request) {
  if (!new_window_handler_) {
    return std::nullopt;
  }
  return new_window_handler_(request);
}

// The first registered filter whose prefix matches decides, even if its handler returns nullopt.
// With "p/" added before "p/img/", a request for "p/img/x" goes to the first one. nullopt also
// results when no filter matches.
std::optional<ResourceResponse> FakeWebView::RequestResource(const ResourceRequest& request) {
  for (const Filter& filter : filters_) {
    if (request.url.starts_with(filter.prefix)) {
      return filter.handler(request);
    }
  }
  return std::nullopt;
}

bool FakeWebView::ReceiveWebMessage(const WebMessage& message) {
  if (!message_handler_) {
    return false;
  }
  message_handler_(message);
  return true;
}

Status FakeWebView::Navigate(const std::string& url) {
  if (Status status = journal_.Record("Navigate " + url); !status.ok()) {
    return status;
  }
  // The outcome is dropped: Ok means that the navigation was started, even if the handler then
  // refused it. Whether it went through can be seen from source.
  StartNavigation(NavigationStart{.url = url, .user_initiated = false, .is_redirect = false});
  return Status::Ok();
}

// The script is stored, not run. The journal prefix tells the mini view's scripts from those of
// the main view.
void FakeWebView::ExecuteScript(const std::string& script) {
  journal_.Record((separate_ ? "ExecuteScript(mini) " : "ExecuteScript ") + script);
  scripts_.push_back(script);
}

void FakeWebView::SetVisible(bool visible) {
  journal_.Record(visible ? "WebViewVisible true" : "WebViewVisible false");
  visible_ = visible;
}

Status FakeWebView::SetNavigationHandler(std::function<bool(const NavigationStart&)> handler) {
  Status status = journal_.Record("SetNavigationHandler");
  if (status.ok()) {
    navigation_handler_ = std::move(handler);
  }
  return status;
}

Status FakeWebView::SetNewDocumentHandler(std::function<void()> handler) {
  Status status = journal_.Record("SetNewDocumentHandler");
  if (status.ok()) {
    new_document_handler_ = std::move(handler);
  }
  return status;
}

Status FakeWebView::SetNewWindowHandler(
    std::function<NewWindowDecision(const NewWindowRequest&)> handler) {
  Status status = journal_.Record("SetNewWindowHandler");
  if (status.ok()) {
    new_window_handler_ = std::move(handler);
  }
  return status;
}

// Filters add up in the order of registration, unlike the single handlers above, which are
// replaced.
Status FakeWebView::AddResourceFilter(
    const std::string& prefix,
    std::function<std::optional<ResourceResponse>(const ResourceRequest&)> handler) {
  Status status = journal_.Record("AddResourceFilter " + prefix);
  if (status.ok()) {
    filters_.push_back(Filter{prefix, std::move(handler)});
  }
  return status;
}

void FakeWebView::SetWebMessageHandler(std::function<void(const WebMessage&)> handler) {
  journal_.Record("SetWebMessageHandler");
  message_handler_ = std::move(handler);
}

// --------------------------------------------------------------------- tray

FakeTray::FakeTray(FakePlatform& platform, Journal& journal, EventLoop& loop)
    : platform_(platform), journal_(journal), loop_(loop) {
  platform_.tray_ = this;
}

// Tray input is posted to the loop and not handled here, so nothing happens until the loop next
// dispatches. ContextClick and NotificationAreaRestarted do the same with their own events.
void FakeTray::Click() { loop_.Post(RestoreMain{}); }

void FakeTray::ContextClick() { loop_.Post(TrayMenuRequested{}); }

void FakeTray::NotificationAreaRestarted() { loop_.Post(TaskbarCreated{}); }

// Picks an entry of the open menu and closes it; false means that no menu was open. The id is
// passed on without being looked up in the menu.
bool FakeTray::Choose(int id) {
  if (!open_menu_.has_value()) return false;
  open_menu_.reset();
  // The callback is moved out and the menu closed before the call, so the callback can open
  // another menu without having its state wiped afterwards.
  std::function<void(int)> chosen = std::move(on_chosen_);
  on_chosen_ = nullptr;
  chosen(id);
  return true;
}

// Closes the menu without a choice; the callback is dropped and never called.
void FakeTray::Dismiss() {
  open_menu_.reset();
  on_chosen_ = nullptr;
}

Status FakeTray::ShowMenu(const TrayMenu& menu, std::function<void(int)> on_chosen) {
  // A failure returns before any change, so a menu that was already open stays open with its own
  // callback.
  if (Status status = journal_.Record("ShowMenu"); !status.ok()) return status;
  open_menu_ = menu;
  on_chosen_ = std::move(on_chosen);
  return Status::Ok();
}

FakeTray::~FakeTray() {
  if (platform_.tray_ == this) {
    platform_.tray_ = nullptr;
  }
  journal_.Record("DestroyTray");
}

// The outcome comes from tray_icon_appears, not from the journal, so a failure set for "AddIcon"
// has no effect here.
bool FakeTray::AddIcon() {
  journal_.Record("AddIcon");
  icon_ = platform_.tray_icon_appears;
  return icon_;
}

void FakeTray::RemoveIcon() {
  journal_.Record("RemoveIcon");
  icon_ = false;
}

// ----------------------------------------------------------------- platform

void FakePlatform::Fail(std::string call, std::string description) {
  journal_.Fail(std::move(call), std::move(description));
}

Result<std::unique_ptr<EventLoop>> FakePlatform::CreateEventLoop() {
  if (Status status = journal_.Record("CreateEventLoop"); !status.ok()) {
    return Result<std::unique_ptr<EventLoop>>::Fail(status.error());
  }
  // The pointer is converted to the interface type by hand, because a return can apply only one
  // user-defined conversion and building the Result already uses it. The other factory methods
  // that return a Result do the same.
  return std::unique_ptr<EventLoop>(std::make_unique<FakeEventLoop>(*this, journal_));
}

// The role is part of the recorded text, so a failure can be set for "CreateWindow mini" while the
// main window is still created.
Result<std::unique_ptr<Window>> FakePlatform::CreateWindow(const WindowOptions& options) {
  if (Status status = journal_.Record("CreateWindow " + std::string(WindowName(options.role)));
      !status.ok()) {
    return Result<std::unique_ptr<Window>>::Fail(status.error());
  }
  return std::unique_ptr<Window>(std::make_unique<FakeWindow>(*this, journal_, options));
}

Result<std::unique_ptr<WebView>> FakePlatform::CreateWebView(Window& parent,
                                                             const WebViewOptions& options) {
  const auto& window = dynamic_cast<const FakeWindow&>(parent);
  if (Status status =
          journal_.Record("CreateWebView " + std::string(WindowName(window.options().role)));
      !status.ok()) {
    return Result<std::unique_ptr<WebView>>::Fail(status.error());
  }
  return std::unique_ptr<WebView>(std::make_unique<FakeWebView>(*this, journal_, options));
}

// Has no failure path, as the return type leaves no room for a description. The tray keeps a
// reference to the loop, which must therefore outlive it.
std::unique_ptr<Tray> FakePlatform::CreateTray(EventLoop& loop) {
  journal_.Record("CreateTray");
  return std::make_unique<FakeTray>(*this, journal_, loop);
}

Result<std::unique_ptr<WebView>> FakePlatform::CreateSeparateMiniView(Window& mini,
                                                                      WebView& /*main_view*/,
                                                                      const Rgba& background) {
  const auto& window = dynamic_cast<const FakeWindow&>(mini);
  if (Status status = journal_.Record("CreateSeparateMiniView " + std::string(window.name()));
      !status.ok()) {
    return Result<std::unique_ptr<WebView>>::Fail(status.error());
  }
  // Only the background is taken over; every other option keeps its default, and nothing is copied
  // from the main view.
  WebViewOptions options;
  options.background = background;
  return std::unique_ptr<WebView>(
      std::make_unique<FakeWebView>(*this, journal_, options, true, std::string(window.name())));
}

}  // namespace zarn::fake
