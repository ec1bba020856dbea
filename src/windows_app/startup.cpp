#include "windows_app/startup.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "windows_app/asset_route.h"
#include "windows_app/host_state.h"
#include "windows_app/web_policy.h"
#include "windows_update/update_handoff.h"

namespace zarn {
namespace {

constexpr std::string_view kFatalCaption = "Zarn";
constexpr std::string_view kFatalSentence =
    "Zarn could not start. Check that Microsoft Edge WebView2 Runtime is installed.";

constexpr std::string_view kBridgeScript =
    "Object.defineProperty(window, 'ipc', { value: Object.freeze({ postMessage: s => "
    "window.chrome.webview.postMessage(s) }) });";
constexpr std::string_view kDesktopFlagScript =
    "Object.defineProperty(window, '__ZARN_DESKTOP__', { value: true });";
constexpr std::string_view kCapabilitiesScript =
    "Object.defineProperty(window,'__ZARN_WINDOWS_CAPABILITIES__',{value:1});"
    "Object.defineProperty(window,'__ZARN_ACTIVITY_CATALOG__',{value:2});"
    "Object.defineProperty(window,'__ZARN_SEPARATE_MINI__',{value:true});";
constexpr std::string_view kBrowserArguments = "--disable-features=msWebOOUI,msPdfOOUI";

// Paths travel through the ports as UTF-8; u8string keeps that true on
// Windows, where string() would use the ANSI code page.
std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path PathFromText(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

class AppMode {
 public:
  AppMode(Platform& platform, StartupUpdater& updater, const AppModeOptions& options)
      : platform_(platform), system_(platform.system()), updater_(updater), options_(options) {}
  AppMode(const AppMode&) = delete;
  AppMode& operator=(const AppMode&) = delete;

  int Run();

 private:
  // Returns the exit code of a start-up that cannot go on.
  int Fail(const std::string& description);
  // Windows, web view, policies, asset route and start page, up to the
  // first visible window; an error description when one is fatal.
  std::optional<std::string> BuildWindowsAndWebView(const std::string& webview_folder);
  // After the first frame.
  void AddTrayIcon();
  void ApplyTitleBar(Window& window);

  Platform& platform_;
  System& system_;
  StartupUpdater& updater_;
  const AppModeOptions options_;
  LocalOptions preferences_;

  // Declared so that destruction runs state, then resources, then the loop:
  // the windows and the tray may hold on to the loop until they are gone.
  std::unique_ptr<EventLoop> loop_;
  std::unique_ptr<HostResources> resources_ = std::make_unique<HostResources>();
  HostResources* const live_resources_ = resources_.get();  // stays valid inside state_
  std::unique_ptr<HostState> state_;
};

int AppMode::Fail(const std::string& description) {
  const std::string text = FatalStartupText(description);
  system_.Log("zarn: start-up failed: " + std::string(kFatalSentence) + " " + description);
  system_.ShowFatalMessage(std::string(kFatalCaption), text);
  // Only after the box is dismissed: release what was created.
  if (resources_ != nullptr) {
    resources_->Release();
  }
  loop_.reset();
  return 0;
}

int AppMode::Run() {
  // An updater installing right now relaunches the app when it is done.
  {
    Result<MutexOpen> probe = system_.OpenMutex(std::string(kUpdateMutexName));
    if (!probe.ok()) {
      return Fail(probe.error());
    }
    const bool updating = probe->already_existed;
    probe->handle.reset();
    if (updating) {
      system_.Log("zarn: update in progress; exiting");
      return 0;
    }
  }

  // Single instance.
  if (Status registered = system_.RegisterInstanceMessage(std::string(kInstanceMessageName));
      !registered.ok()) {
    return Fail(registered.error());
  }
  Result<MutexOpen> instance = system_.OpenMutex(std::string(kInstanceMutexName));
  if (!instance.ok()) {
    return Fail(instance.error());
  }
  resources_->instance_mutex = std::move(instance->handle);
  if (instance->already_existed) {
    if (Status posted = system_.BroadcastInstanceMessage(); !posted.ok()) {
      return Fail(posted.error());
    }
    system_.Log("zarn: another instance is running; asked it to show its window");
    resources_->Release();
    return 0;
  }

  // The updater's start-up turn.
  if (!options_.resume) {
    if (const std::optional<PendingUpdate> pending = updater_.StartupCheck()) {
      system_.Log("zarn: update " + pending->version + " is ready; handing it to the updater");
      if (updater_.Handoff(*pending)) {
        system_.Log("zarn: the updater took over; exiting");
        resources_->CloseInstanceMutex();
        return 0;
      }
      system_.Log("zarn: the updater did not take over; starting normally");
    }
  }

  // Data directories.
  const std::optional<std::string> local_app_data = system_.LocalAppDataDir();
  if (!local_app_data.has_value() || local_app_data->empty()) {
    return Fail("LOCALAPPDATA is unavailable");
  }
  const std::filesystem::path root = PathFromText(*local_app_data) / "Zarn";
  const std::string webview_folder = PathText(root / "WebView2");
  const std::string preferences_path = PreferencesPath(webview_folder);
  if (Status made = system_.files().CreateDirectories(PathText(root)); !made.ok()) {
    return Fail(made.error());
  }

  // Preferences; never fatal.
  preferences_ = LoadPreferences(system_, preferences_path);

  // The event loop, on this (the UI) thread.
  Result<std::unique_ptr<EventLoop>> loop = platform_.CreateEventLoop();
  if (!loop.ok()) {
    return Fail(loop.error());
  }
  loop_ = std::move(*loop);

  // Windows, web view, policies, asset route, start page.
  if (const std::optional<std::string> error = BuildWindowsAndWebView(webview_folder)) {
    return Fail(*error);
  }

  // From here on all state lives in HostState.
  state_ = std::make_unique<HostState>(platform_, *loop_, updater_.Controller(),
                                       HostStateConfig{.origin = options_.origin,
                                                       .preferences_path = preferences_path,
                                                       .preferences = preferences_,
                                                       .providers = ProviderHosts{}},
                                       std::move(resources_));
  loop_->SetHandler([this](const HostEvent& event) { state_->Handle(event); });

  system_.Log("zarn: running");
  loop_->Run();
  system_.Log("zarn: event loop ended; shutting down");
  state_.reset();
  loop_.reset();
  system_.Log("zarn: exited");
  return 0;
}

std::optional<std::string> AppMode::BuildWindowsAndWebView(const std::string& webview_folder) {
  HostResources& res = *resources_;

  // Main window (hidden) and its hooks; the tray icon follows the first frame.
  Result<std::unique_ptr<Window>> main_window = platform_.CreateWindow(MainWindowOptions());
  if (!main_window.ok()) {
    return main_window.error();
  }
  res.main_window = std::move(*main_window);
  if (Status icons = res.main_window->ApplyIcons(); !icons.ok()) {
    return icons.error();
  }
  ApplyTitleBar(*res.main_window);
  res.main_window->SetCloseRequestHandler([this] {
    // Close requests come from the running loop, so HostState exists.
    if (state_ != nullptr) {
      state_->OnMainWindowCloseRequested();
    }
  });
  if (Status listening = system_.ListenForInstanceMessage([this] {
        system_.Log("zarn: instance message: restoring the main window");
        loop_->Post(RestoreMain{});
      });
      !listening.ok()) {
    return listening.error();
  }

  // Mini window (hidden).
  Result<std::unique_ptr<Window>> mini_window = platform_.CreateWindow(MiniWindowOptions());
  if (!mini_window.ok()) {
    return mini_window.error();
  }
  res.mini_window = std::move(*mini_window);
  if (Status icons = res.mini_window->ApplyIcons(); !icons.ok()) {
    return icons.error();
  }
  ApplyTitleBar(*res.mini_window);
  res.mini_window->SetCloseRequestHandler([this] {
    if (state_ != nullptr) {
      state_->OnMiniWindowCloseRequested();
    }
  });

  // Main web view; the usual failure when the web engine is missing.
  Result<std::unique_ptr<WebView>> view = platform_.CreateWebView(
      *res.main_window, MainWebViewOptions(webview_folder, preferences_, options_.origin));
  if (!view.ok()) {
    return view.error();
  }
  res.main_view = std::move(*view);

  // Policies, then the asset route, so the first load already uses them.
  if (Status set = res.main_view->SetNavigationHandler([this](const NavigationStart& navigation) {
        return HandleNavigation(navigation, options_.origin, system_);
      });
      !set.ok()) {
    return set.error();
  }
  // A new document starts from a clean host and says "hello" again.
  if (Status set = res.main_view->SetNewDocumentHandler([this] { loop_->Post(PageReset{}); });
      !set.ok()) {
    return set.error();
  }
  if (Status set = res.main_view->SetNewWindowHandler([this](const NewWindowRequest& request) {
        return HandleNewWindow(request, options_.origin,
                               live_resources_->separate_mini_view != nullptr, system_);
      });
      !set.ok()) {
    return set.error();
  }
  const std::string prefix = AssetPrefix(options_.origin);
  if (Status added = res.main_view->AddResourceFilter(
          prefix,
          [prefix](const ResourceRequest& request) { return AnswerAssetRequest(prefix, request); });
      !added.ok()) {
    return added.error();
  }

  // The start page, then the first visible window.
  if (Status navigated = res.main_view->Navigate(options_.origin + std::string(kStartPath));
      !navigated.ok()) {
    return navigated.error();
  }
  ShowMainWindow(res);
  system_.Log("zarn: main window shown");
  // Nothing fatal is left: what the first window does not need waits until
  // it is on screen.
  res.main_window->AfterFirstFrame([this] { AddTrayIcon(); });
  return std::nullopt;
}

void AppMode::AddTrayIcon() {
  // Runs from the loop, so the resources are HostState's by now.
  HostResources& res = *live_resources_;
  res.tray = platform_.CreateTray(*loop_);
  if (res.tray == nullptr || !res.tray->AddIcon()) {
    // Not fatal: without the icon, closing the main window exits instead.
    system_.Log("zarn: the notification icon could not be added");
  }
}

void AppMode::ApplyTitleBar(Window& window) {
  // High contrast keeps the system's own colours.
  if (!system_.HighContrast()) {
    window.ApplyTitleBarColours(ZarnTitleBarColours());
  }
}

}  // namespace

std::string FatalStartupText(std::string_view description) {
  return std::string(kFatalSentence) + "\n\n" + std::string(description);
}

WindowOptions MainWindowOptions() {
  return WindowOptions{.role = WindowRole::kMain,
                       .title = "Zarn",
                       .width = 1400,
                       .height = 880,
                       .min_width = 400,
                       .min_height = 480,
                       .always_on_top = false,
                       .decorated = true,
                       .taskbar_entry = true};
}

WindowOptions MiniWindowOptions() {
  // Frameless: the page moves it with "dragMini".
  return WindowOptions{.role = WindowRole::kMini,
                       .title = "Zarn Mini",
                       .width = 360,
                       .height = 270,
                       .min_width = 280,
                       .min_height = 180,
                       .always_on_top = true,
                       .decorated = false,
                       .taskbar_entry = false};
}

TitleBarColours ZarnTitleBarColours() {
  return TitleBarColours{.dark_mode = true,
                         .caption = Rgb{23, 24, 32},
                         .text = Rgb{247, 243, 255},
                         .border = Rgb{45, 44, 53}};
}

WebViewOptions MainWebViewOptions(const std::string& data_folder, const LocalOptions& preferences,
                                  const std::string& origin) {
  WebViewOptions options;
  options.data_folder = data_folder;
  options.browser_arguments = std::string(kBrowserArguments);
  // Fixed for the life of the web view environment: a change applies next start.
  if (!preferences.gpu) {
    options.browser_arguments += " --disable-gpu";
  }
  options.background = Rgba{23, 24, 32, 255};
  options.init_scripts = {std::string(kBridgeScript), std::string(kDesktopFlagScript),
                          std::string(kCapabilitiesScript)};
  options.origin = origin;
  return options;
}

int RunAppMode(Platform& platform, StartupUpdater& updater, const AppModeOptions& options) {
  AppMode app(platform, updater, options);
  return app.Run();
}

}  // namespace zarn
