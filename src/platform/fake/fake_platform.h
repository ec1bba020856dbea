// The fake back end: every port in memory. It records what the host asked
// for, in order, as short lines ("OpenMutex Local\Zarn.Desktop.V1",
// "CreateWindow main", "Navigate https://...", "Show main"), lets a test make
// any recorded call fail with a description of its choosing, and lets a test
// drive the inputs a real desktop would deliver (navigation starts,
// new-window requests, resource requests, close requests, instance
// messages, posted HostEvents) while the host's event loop runs.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host_core/ports.h"

namespace zarn::fake {

// The native handles the fake gives the host's two windows.
inline constexpr NativeWindow kMainWindowHandle = 0x1000;
inline constexpr NativeWindow kMiniWindowHandle = 0x2000;

// The call record shared by every fake object of one platform.
class Journal {
 public:
  // Records `call`; fails with the injected description if there is one.
  Status Record(std::string call);
  // The next and every later call recorded exactly as `call` fails.
  void Fail(std::string call, std::string description);

  const std::vector<std::string>& calls() const { return calls_; }
  // Whether `call` was recorded.
  bool Has(std::string_view call) const;
  // Position of the first `call`, or -1.
  int IndexOf(std::string_view call) const;

 private:
  std::vector<std::string> calls_;
  std::map<std::string, std::string, std::less<>> failures_;
};

// Its files are a map of paths to contents and a set of directories, and
// every file call goes to the journal.
class FakeSystem final : public System, public FilePort {
 public:
  explicit FakeSystem(Journal& journal) : journal_(journal) {}

  // ----- set up by the test
  std::map<std::string, std::string> env;
  std::optional<std::string> local_app_data = std::string("/home/user/.local/share");
  std::set<std::string> mutexes_held_elsewhere;      // another process holds these
  std::map<std::string, std::string> file_contents;  // path -> content
  std::set<std::string> read_only_paths;             // writes and renames onto these fail
  bool high_contrast = false;
  // The desktop: the window in front, what each window is, what each
  // process runs. A window without an entry is unowned and tells nothing.
  NativeWindow foreground = 0;
  std::map<NativeWindow, WindowFacts> windows;
  std::map<std::uint32_t, std::string> process_images;  // process id -> image path
  std::uint32_t process_id = 4242;                      // this process
  std::optional<bool> on_battery;

  // ----- observed
  std::set<std::string> mutexes_held;  // by this process, now
  std::set<std::string> directories;
  std::vector<std::string> log;
  std::vector<std::string> opened;  // URLs handed to the external opener
  struct FatalMessage {
    std::string caption;
    std::string text;
  };
  std::vector<FatalMessage> fatal_messages;

  // ----- driven by the test: the running instance receives the message.
  // False when nobody listens.
  bool DeliverInstanceMessage();
  // The foreground hook fires for `window` (which is now in front); false
  // when nobody watches.
  bool ChangeForeground(NativeWindow window);
  // The session locks (true) or unlocks; false when nobody watches.
  bool ChangeSessionLock(bool locked);
  // A power broadcast; false when nobody watches.
  bool BroadcastPower();

  // System
  std::optional<std::string> GetEnv(const std::string& name) const override;
  std::optional<std::string> LocalAppDataDir() const override;
  Result<MutexOpen> OpenMutex(const std::string& name) override;
  Status RegisterInstanceMessage(const std::string& name) override;
  Status BroadcastInstanceMessage() override;
  Status ListenForInstanceMessage(std::function<void()> on_message) override;
  FilePort& files() override { return *this; }
  bool HighContrast() const override { return high_contrast; }

  void OpenExternal(const std::string& url) override;
  void ShowFatalMessage(const std::string& caption, const std::string& text) override;
  void Log(const std::string& line) override;
  NativeWindow ForegroundWindow() override { return foreground; }
  WindowFacts DescribeWindow(NativeWindow window) override;
  std::optional<std::string> ProcessImagePath(std::uint32_t process_id) override;
  std::uint32_t CurrentProcessId() const override { return process_id; }
  Status WatchForeground(std::function<void(NativeWindow)> changed) override;
  void StopWatchingForeground() override;
  Status WatchSessionLock(std::function<void(bool locked)> changed) override;
  void StopWatchingSessionLock() override;
  std::optional<bool> OnBattery() override;
  Status WatchPower(std::function<void()> changed) override;
  void StopWatchingPower() override;

  // FilePort
  Result<std::string> ReadFile(const std::string& path, std::size_t max_bytes) override;
  Result<std::string> ReadFilePrefix(const std::string& path, std::size_t max_bytes) override;
  Status WriteFile(const std::string& path, std::string_view data) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status CopyFile(const std::string& from, const std::string& to) override;
  Status RemoveFile(const std::string& path) override;
  Status CreateDirectories(const std::string& path) override;
  Status RemoveDirectory(const std::string& path) override;
  Result<std::vector<std::string>> ListDirectory(const std::string& path) override;
  Result<FileMeta> Metadata(const std::string& path) override;
  // No links in this file tree: every path is its own canonical path.
  Result<std::string> CanonicalPath(const std::string& path) override;
  Result<std::unique_ptr<OutputFile>> CreateOutputFile(const std::string& path) override;

 private:
  Journal& journal_;
  std::function<void()> instance_listener_;
  std::function<void(NativeWindow)> foreground_watcher_;
  std::function<void(bool)> lock_watcher_;
  std::function<void()> power_watcher_;
};

class FakePlatform;

class FakeEventLoop final : public EventLoop {
 public:
  FakeEventLoop(FakePlatform& platform, Journal& journal);
  ~FakeEventLoop() override;

  // Handles queued events until none is left or Quit() was called; while
  // running, first draws the shown windows.
  void RunUntilIdle();
  bool quit_called() const { return quit_; }
  bool running() const { return running_; }
  // The name of every event posted so far, in order, whether handled yet
  // or not.
  std::vector<std::string_view> posted() const;
  // Runs the tick of a started timer once; false when there is none.
  bool FireTimer(TimerId id);
  // The timers started and not stopped, oldest first.
  std::vector<TimerId> running_timers() const;

  void Post(HostEvent event) override;
  void SetHandler(std::function<void(HostEvent)> handler) override;
  TimerId StartTimer(std::chrono::milliseconds period, std::function<void()> tick) override;
  void StopTimer(TimerId id) override;
  // Handles what is queued, runs the platform's script step by step
  // (handling what each step posts), and returns when the script is done or
  // Quit() was called.
  void Run() override;
  void Quit() override;

 private:
  std::optional<HostEvent> TakeNext();

  FakePlatform& platform_;
  Journal& journal_;
  mutable std::mutex mutex_;  // Post may come from any thread
  std::deque<HostEvent> queue_;
  std::vector<std::string_view> posted_;
  std::function<void(HostEvent)> handler_;
  std::map<TimerId, std::function<void()>> timers_;
  TimerId next_timer_ = 1;
  bool quit_ = false;
  bool running_ = false;
};

class FakeWindow final : public Window {
 public:
  FakeWindow(FakePlatform& platform, Journal& journal, WindowOptions options);
  ~FakeWindow() override;

  const WindowOptions& options() const { return options_; }
  const std::optional<TitleBarColours>& title_bar() const { return title_bar_; }
  // The user clicks the close button; false when no handler is set.
  bool RequestClose();
  // The window becomes or stops being active; false when no handler is set.
  bool ChangeActivation();
  // Which window's records use ("main" or "mini").
  std::string_view name() const { return name_; }
  // The running loop draws a shown window: the first time it records
  // "FirstFrame <name>"; then what waits for the first frame runs.
  void DrawFrame();

  void Show() override;
  void Hide() override;
  bool IsVisible() const override { return visible_; }
  Status ApplyIcons() override;
  void ApplyTitleBarColours(const TitleBarColours& colours) override;
  void SetCloseRequestHandler(std::function<void()> handler) override;
  NativeWindow NativeHandle() const override;
  void ShowInactiveOnTop() override;
  Status BeginMoveDrag() override;
  void SetActivationHandler(std::function<void()> handler) override;
  void AfterFirstFrame(std::function<void()> callback) override;

 private:
  FakePlatform& platform_;
  Journal& journal_;
  const WindowOptions options_;
  const std::string name_;
  bool visible_ = false;
  bool drawn_ = false;
  std::vector<std::function<void()>> after_first_frame_;
  std::optional<TitleBarColours> title_bar_;
  std::function<void()> close_handler_;
  std::function<void()> activation_handler_;
};

class FakeWebView final : public WebView {
 public:
  // `separate` marks the separate mini view, recorded as "mini view".
  FakeWebView(FakePlatform& platform, Journal& journal, WebViewOptions options,
              bool separate = false, std::string parent = "main");
  ~FakeWebView() override;

  const WebViewOptions& options() const { return options_; }
  bool visible() const { return visible_; }
  const std::vector<std::string>& scripts() const { return scripts_; }
  // The window the view is in now ("main" or "mini").
  const std::string& parent() const { return parent_; }
  // What CurrentSource reports; nullopt makes it unreadable.
  std::optional<std::string> source = std::string("about:blank");

  // ----- driven by the test, as the engine would. A navigation the
  // handler lets proceed becomes the current source.
  bool StartNavigation(const NavigationStart& navigation);
  std::optional<NewWindowDecision> RequestNewWindow(const NewWindowRequest& request);
  // Offered to the first filter whose prefix the URL starts with; nullopt
  // means the request goes to the network.
  std::optional<ResourceResponse> RequestResource(const ResourceRequest& request);
  bool ReceiveWebMessage(const WebMessage& message);

  // Navigate starts a navigation that is not user-initiated, through the
  // navigation handler like any other.
  Status Navigate(const std::string& url) override;
  std::optional<std::string> CurrentSource() const override { return source; }
  void ExecuteScript(const std::string& script) override;
  void SetVisible(bool visible) override;
  Status SetNavigationHandler(std::function<bool(const NavigationStart&)> handler) override;
  Status SetNewDocumentHandler(std::function<void()> handler) override;
  Status SetNewWindowHandler(
      std::function<NewWindowDecision(const NewWindowRequest&)> handler) override;
  Status AddResourceFilter(
      const std::string& prefix,
      std::function<std::optional<ResourceResponse>(const ResourceRequest&)> handler) override;
  void SetWebMessageHandler(std::function<void(const WebMessage&)> handler) override;
  Status MoveTo(Window& parent) override;

 private:
  struct Filter {
    std::string prefix;
    std::function<std::optional<ResourceResponse>(const ResourceRequest&)> handler;
  };

  FakePlatform& platform_;
  Journal& journal_;
  const WebViewOptions options_;
  const bool separate_;
  const std::string name_;  // "web view" or "mini view" in the records
  std::string parent_;
  bool visible_ = false;
  std::vector<std::string> scripts_;
  std::function<bool(const NavigationStart&)> navigation_handler_;
  std::function<void()> new_document_handler_;
  std::function<NewWindowDecision(const NewWindowRequest&)> new_window_handler_;
  std::vector<Filter> filters_;
  std::function<void(const WebMessage&)> message_handler_;
};

class FakeTray final : public Tray {
 public:
  FakeTray(FakePlatform& platform, Journal& journal, EventLoop& loop);
  ~FakeTray() override;

  // ----- driven by the test, as the desktop would: each posts what the
  // back end posts for it.
  void Click();                      // kRestoreMain
  void ContextClick();               // kTrayMenu
  void NotificationAreaRestarted();  // kTaskbarCreated
  // The user picks item `id` of the menu last shown; false when no menu is
  // open. Dismiss() closes it without a choice.
  bool Choose(int id);
  void Dismiss();
  // The menu last shown, while it is open.
  const std::optional<TrayMenu>& open_menu() const { return open_menu_; }

  bool AddIcon() override;
  void RemoveIcon() override;
  bool IconExists() const override { return icon_; }
  Status ShowMenu(const TrayMenu& menu, std::function<void(int)> on_chosen) override;

 private:
  FakePlatform& platform_;
  Journal& journal_;
  EventLoop& loop_;
  bool icon_ = false;
  std::optional<TrayMenu> open_menu_;
  std::function<void(int)> on_chosen_;
};

class FakePlatform final : public Platform {
 public:
  FakePlatform() : system_(journal_) {}

  Journal& journal() { return journal_; }
  const Journal& journal() const { return journal_; }
  const std::vector<std::string>& calls() const { return journal_.calls(); }
  // Shorthand for journal().Fail(...).
  void Fail(std::string call, std::string description);
  FakeSystem& fake_system() { return system_; }

  // Whether the notification area takes the icon.
  bool tray_icon_appears = true;
  // What happens while the host's loop runs: each step runs in turn and the
  // events it posts are handled before the next. The loop ends after the
  // last step (or earlier, when the host quits it).
  std::vector<std::function<void()>> while_running;

  // The objects the host made and still holds; nullptr once destroyed.
  FakeEventLoop* loop() { return loop_; }
  FakeWindow* window(WindowRole role) { return role == WindowRole::kMain ? main_ : mini_; }
  FakeWebView* web_view() { return web_view_; }
  FakeTray* tray() { return tray_; }

  System& system() override { return system_; }
  Result<std::unique_ptr<EventLoop>> CreateEventLoop() override;
  Result<std::unique_ptr<Window>> CreateWindow(const WindowOptions& options) override;
  Result<std::unique_ptr<WebView>> CreateWebView(Window& parent,
                                                 const WebViewOptions& options) override;
  std::unique_ptr<Tray> CreateTray(EventLoop& loop) override;
  Result<std::unique_ptr<WebView>> CreateSeparateMiniView(Window& mini, WebView& main_view,
                                                          const Rgba& background) override;
  // The separate mini view while it exists.
  FakeWebView* separate_view() { return separate_view_; }

 private:
  friend class FakeEventLoop;
  friend class FakeWindow;
  friend class FakeWebView;
  friend class FakeTray;

  Journal journal_;
  FakeSystem system_;
  FakeEventLoop* loop_ = nullptr;
  FakeWindow* main_ = nullptr;
  FakeWindow* mini_ = nullptr;
  FakeWebView* web_view_ = nullptr;
  FakeWebView* separate_view_ = nullptr;
  FakeTray* tray_ = nullptr;
};

// The name the fake uses for a window in its records: "main" or "mini".
std::string_view WindowName(WindowRole role);

}  // namespace zarn::fake
