// A HostState on the fake back end, built as start-up builds it, with a page
// of the service origin in the main web view: the test posts what the page
// would post, drives the desktop, and reads the events the host dispatched.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "windows_app/host_state.h"
#include "windows_app/startup.h"

namespace zarn::testing {

inline constexpr char kOrigin[] = "https://zarn.app";
inline constexpr char kPageUrl[] = "https://zarn.app/s/default";
inline constexpr char kPrefsPath[] = "/data/Zarn/WebView2.preferences.json";

struct PageEvent {
  std::string name;    // after "zarn:"
  std::string detail;  // the JSON text ('presence' for actions)
  bool operator==(const PageEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PageEvent& event) {
  return out << event.name << " " << event.detail;
}

// The updater as HostState sees it, answering as the test sets it up.
class ScriptedUpdateController final : public UpdateController {
 public:
  bool enrolled = false;
  bool checking = false;
  std::optional<std::string> pending;
  bool check_starts = false;  // what OnCheckUpdate answers (and then checking)
  bool apply_takes_over = false;
  std::vector<std::string> calls;

  // Its answers are set by the test; there is no worker to post.
  void AttachEventLoop(EventLoop* /*loop*/) override {}
  bool Enrolled() const override { return enrolled; }
  bool Checking() const override { return checking; }
  std::optional<std::string> PendingVersion() const override { return pending; }
  bool OnCheckUpdate(bool updates_enabled) override {
    calls.push_back(std::string("OnCheckUpdate ") + (updates_enabled ? "true" : "false"));
    if (check_starts) checking = true;
    return check_starts;
  }
  void OnUpdateChecked(std::optional<PendingUpdate> result, bool updates_enabled) override {
    calls.push_back("OnUpdateChecked " + (result ? result->version : std::string("none")));
    checking = false;
    pending = updates_enabled && result ? std::optional(result->version) : std::nullopt;
  }
  bool OnApplyUpdate() override {
    calls.push_back("OnApplyUpdate");
    pending.reset();
    return apply_takes_over;
  }
  void DropPending() override {
    calls.push_back("DropPending");
    pending.reset();
  }
};

struct PageHostOptions {
  bool tray_icon = true;
  LocalOptions preferences;
};

class PageHost {
 public:
  explicit PageHost(PageHostOptions options = {}) {
    platform.tray_icon_appears = options.tray_icon;
    loop_ = std::move(platform.CreateEventLoop().value());
    auto res = std::make_unique<HostResources>();
    res->main_window = std::move(platform.CreateWindow(MainWindowOptions()).value());
    res->tray = platform.CreateTray(*loop_);
    res->tray->AddIcon();
    res->mini_window = std::move(platform.CreateWindow(MiniWindowOptions()).value());
    res->main_view = std::move(
        platform
            .CreateWebView(*res->main_window,
                           MainWebViewOptions("/data/Zarn/WebView2", options.preferences, kOrigin))
            .value());
    res->main_window->SetCloseRequestHandler([this] { state->OnMainWindowCloseRequested(); });
    res->mini_window->SetCloseRequestHandler([this] { state->OnMiniWindowCloseRequested(); });
    view().source = kPageUrl;
    ShowMainWindow(*res);
    state = std::make_unique<HostState>(platform, *loop_, updates,
                                        HostStateConfig{.origin = kOrigin,
                                                        .preferences_path = kPrefsPath,
                                                        .preferences = options.preferences,
                                                        .providers = ProviderHosts{}},
                                        std::move(res));
    loop_->SetHandler([this](const HostEvent& event) { state->Handle(event); });
  }
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;
  ~PageHost() {
    state.reset();
    loop_.reset();
  }

  fake::FakePlatform platform;
  fake::FakeSystem& system = platform.fake_system();
  ScriptedUpdateController updates;
  std::unique_ptr<HostState> state;

  fake::FakeWebView& view() { return *platform.web_view(); }
  fake::FakeWindow& main() { return *platform.window(WindowRole::kMain); }
  fake::FakeWindow& mini() { return *platform.window(WindowRole::kMini); }
  fake::FakeTray& tray() { return *platform.tray(); }
  fake::FakeEventLoop& loop() { return *platform.loop(); }

  // Handles everything posted so far.
  void Settle() { loop().RunUntilIdle(); }
  // The page posts `text` through window.ipc; the host handles it.
  void Page(const std::string& text) {
    view().ReceiveWebMessage(WebMessage{.text = text, .sender_url = kPageUrl, .main_frame = true});
    Settle();
  }
  void Post(HostEvent event) {
    loop().Post(std::move(event));
    Settle();
  }
  // The foreground hook reports `window` in front.
  void Foreground(NativeWindow window) {
    system.ChangeForeground(window);
    Settle();
  }

  // Events and actions dispatched to the page since the last call.
  std::vector<PageEvent> TakeEvents() {
    std::vector<PageEvent> events;
    const std::vector<std::string>& scripts = view().scripts();
    for (; taken_ < scripts.size(); ++taken_) events.push_back(Parse(scripts[taken_]));
    return events;
  }

  const std::vector<std::string>& calls() const { return platform.calls(); }
  // Where the journal stands now; CallsSince(mark) lists what came after.
  std::size_t Mark() const { return calls().size(); }
  std::vector<std::string> CallsSince(std::size_t mark) const {
    return {calls().begin() + static_cast<std::ptrdiff_t>(mark), calls().end()};
  }

 private:
  static PageEvent Parse(const std::string& script) {
    constexpr std::string_view kStart = "window.dispatchEvent(new CustomEvent('zarn:";
    constexpr std::string_view kDetail = "',{detail:";
    constexpr std::string_view kEnd = "}))";
    const std::size_t name_end = script.find(kDetail);
    if (!script.starts_with(kStart) || !script.ends_with(kEnd) || name_end == std::string::npos) {
      return {"?", script};
    }
    return {script.substr(kStart.size(), name_end - kStart.size()),
            script.substr(name_end + kDetail.size(),
                          script.size() - kEnd.size() - name_end - kDetail.size())};
  }

  std::unique_ptr<EventLoop> loop_;
  std::size_t taken_ = 0;
};

}  // namespace zarn::testing
