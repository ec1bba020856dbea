/*
 * Runs the whole start-up path against FakeHost, which takes the place of the system, the windows,
 * the web view and the updater and records calls as lines of text. A test prepares the fake, calls
 * host.Run() and then compares the recorded lines, the fatal messages or the mutexes still held.
 * The windows and the web view are gone once Run returns, so their state is read from the
 * while_running callback, during the event loop. Every test expects exit code 0, even after a
 * fatal message.
 */
#include "windows_app/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_host.h"
#include "windows_app/asset_table.h"

namespace zarn {
namespace {

using testing::FakeHost;
using testing::kPreferencesFile;

// The description of the failure follows this text directly, so the blank line at its end belongs
// to the expected message.
constexpr char kFatalStart[] =
    "Zarn could not start. Check that Microsoft Edge WebView2 Runtime is installed.\n\n";
// The update mutex is opened just to see whether someone else holds it and is closed at once. The
// instance mutex below is kept until the exit path.
constexpr char kUpdateMutex[] = "Local\\Zarn.Desktop.Update.V1";
constexpr char kInstanceMutex[] = "Local\\Zarn.Desktop.V1";

// Builds a line in the form the fake records: verb, one space, argument. Both views are copied
// into strings first because operator+ needs a std::string to start from.
std::string Call(std::string_view verb, std::string_view argument) {
  return std::string(verb) + " " + std::string(argument);
}

// The full list is compared, so an added, dropped or moved call fails. Several positions matter:
// the navigation handlers and the asset route are in place before Navigate, so the first page
// already passes through them; the web view is destroyed before its window; and the instance mutex
// is closed after both windows are gone, so a new instance cannot take over while this one still
// has them.
TEST(StartupTest, RunsTheStepsInOrderAndTearsDownInTheExitOrder) {
  FakeHost host;
  EXPECT_EQ(host.Run(), 0);
  const std::vector<std::string> expected = {
      "GetEnv ZARN_ORIGIN",
      // update probe, instance message, instance mutex
      Call("OpenMutex", kUpdateMutex),
      Call("CloseMutex", kUpdateMutex),
      "RegisterInstanceMessage Local\\Zarn.Desktop.V1",
      Call("OpenMutex", kInstanceMutex),
      // the updater's turn
      "StartupCheck",
      // data directories, preferences
      "LocalAppDataDir",
      "CreateDirectories /home/user/.local/share/Zarn",
      Call("ReadFile", kPreferencesFile),
      // loop, main window, hooks
      "CreateEventLoop",
      "CreateWindow main",
      "ApplyIcons main",
      "TitleBarColours main",
      "SetCloseRequestHandler main",
      "ListenForInstanceMessage",
      // mini window
      "CreateWindow mini",
      "ApplyIcons mini",
      "TitleBarColours mini",
      "SetCloseRequestHandler mini",
      // web view, handlers then the asset route, start page, show
      "CreateWebView main",
      "SetNavigationHandler",
      "SetNewDocumentHandler",
      "SetNewWindowHandler",
      "AddResourceFilter https://zarn.app/assets/",
      "Navigate https://zarn.app/s/default",
      "Show main",
      "WebViewVisible true",
      // what can wait for the window to be on screen
      "AfterFirstFrame main",
      // HostState: the foreground hook, session and power notifications,
      // the main window's activation, the page bridge; then the loop
      "WatchForeground",
      "WatchSessionLock",
      "WatchPower",
      "SetActivationHandler main",
      "SetWebMessageHandler",
      "SetEventHandler",
      "RunEventLoop",
      // the first frame, then the tray icon
      "FirstFrame main",
      "CreateTray",
      "AddIcon",
      "EventLoopEnded",
      // exit path
      "RemoveIcon",
      "DestroyTray",
      "StopWatchingForeground",
      "StopWatchingSessionLock",
      "StopWatchingPower",
      "DestroyWebView",
      "DestroyWindow mini",
      "DestroyWindow main",
      Call("CloseMutex", kInstanceMutex),
      "DestroyEventLoop",
  };
  EXPECT_EQ(host.calls(), expected);
  EXPECT_TRUE(host.system.fatal_messages.empty());
  // The instance mutex was held through the whole event loop, so this shows that the exit path let
  // go of it.
  EXPECT_TRUE(host.system.mutexes_held.empty());
  EXPECT_TRUE(host.Logged("zarn: main window shown"));
}

TEST(StartupTest, CreatesWindowsAndWebViewWithTheirOptions) {
  FakeHost host;
  // Set as the last step of the callback. A failed ASSERT returns from the lambda alone, and a
  // callback that never runs fails nothing, so this flag proves that the checks were reached and
  // completed.
  bool checked = false;
  host.platform.while_running = {[&] {
    fake::FakeWindow* main = host.platform.window(WindowRole::kMain);
    fake::FakeWindow* mini = host.platform.window(WindowRole::kMini);
    fake::FakeWebView* view = host.platform.web_view();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(mini, nullptr);
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(main->options().title, "Zarn");
    EXPECT_EQ(main->options().width, 1400);
    EXPECT_EQ(main->options().height, 880);
    EXPECT_EQ(main->options().min_width, 400);
    EXPECT_EQ(main->options().min_height, 480);
    EXPECT_TRUE(main->IsVisible());
    EXPECT_EQ(mini->options().role, WindowRole::kMini);
    EXPECT_TRUE(mini->options().always_on_top);
    // The mini window is created during start-up but stays hidden; the call list above has no
    // "Show mini" either.
    EXPECT_FALSE(mini->IsVisible());
    // Both windows get the same colours. The caption colour 23, 24, 32 is also the web view's
    // background below, there with an alpha of 255, so the page area matches the title bar before
    // anything is drawn.
    const TitleBarColours colours{.dark_mode = true,
                                  .caption = {23, 24, 32},
                                  .text = {247, 243, 255},
                                  .border = {45, 44, 53}};
    EXPECT_EQ(main->title_bar(), colours);
    EXPECT_EQ(mini->title_bar(), colours);

    const WebViewOptions& options = view->options();
    EXPECT_EQ(options.data_folder, "/home/user/.local/share/Zarn/WebView2");
    EXPECT_EQ(options.browser_arguments, "--disable-features=msWebOOUI,msPdfOOUI");
    EXPECT_EQ(options.background, (Rgba{23, 24, 32, 255}));
    EXPECT_EQ(options.origin, "https://zarn.app");
    // Order and exact text both count. Adjacent literals join, so the vector holds three scripts,
    // the last of which sets three properties. The first gives the page window.ipc, whose
    // postMessage passes its argument on to window.chrome.webview. Object.defineProperty without
    // "writable" makes these properties read-only for page code.
    EXPECT_EQ(options.init_scripts,
              (std::vector<std::string>{
                  "Object.defineProperty(window, 'ipc', { value: Object.freeze({ postMessage: s "
                  "=> window.chrome.webview.postMessage(s) }) });",
                  "Object.defineProperty(window, '__ZARN_DESKTOP__', { value: true });",
                  "Object.defineProperty(window,'__ZARN_WINDOWS_CAPABILITIES__',{value:1});"
                  "Object.defineProperty(window,'__ZARN_ACTIVITY_CATALOG__',{value:2});"
                  "Object.defineProperty(window,'__ZARN_SEPARATE_MINI__',{value:true});"}));
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(view->CurrentSource(), "https://zarn.app/s/default");
    // The first navigation already went through the navigation policy.
    EXPECT_EQ(host.platform.loop()->posted(), std::vector<std::string_view>{PageReset::kName});
    checked = true;
  }};
  EXPECT_EQ(host.Run(), 0);
  EXPECT_TRUE(checked);
}

TEST(StartupTest, GpuOffInThePreferencesDisablesTheGpu) {
  FakeHost host;
  host.system.file_contents[kPreferencesFile] = R"({"gpu":false,"updates":true})";
  // Copied out during the loop, because the web view no longer exists when Run has returned.
  std::string arguments;
  host.platform.while_running = {
      [&] { arguments = host.platform.web_view()->options().browser_arguments; }};
  EXPECT_EQ(host.Run(), 0);
  // The switch is appended after a space and the feature list before it stays as it was.
  EXPECT_EQ(arguments, "--disable-features=msWebOOUI,msPdfOOUI --disable-gpu");
}

TEST(StartupTest, InvalidPreferencesFileStillStartsWithTheGpu) {
  FakeHost host;
  // The repeated key makes the file invalid. Both entries say false, so a start with the GPU on
  // cannot come from preferring the first or the last of them: the file's values were not used at
  // all.
  host.system.file_contents[kPreferencesFile] = R"({"gpu":false,"gpu":false})";
  std::string arguments;
  host.platform.while_running = {
      [&] { arguments = host.platform.web_view()->options().browser_arguments; }};
  EXPECT_EQ(host.Run(), 0);
  EXPECT_EQ(arguments, "--disable-features=msWebOOUI,msPdfOOUI");
  // A bad preferences file is tolerated, unlike a data directory that cannot be created, which
  // ends start-up with a message.
  EXPECT_TRUE(host.system.fatal_messages.empty());
}

TEST(StartupTest, HighContrastKeepsTheSystemTitleBars) {
  FakeHost host;
  host.system.high_contrast = true;
  EXPECT_EQ(host.Run(), 0);
  // Under high contrast the colours must not be set on either window, while the rest of start-up
  // goes on as usual.
  EXPECT_FALSE(host.Called("TitleBarColours main"));
  EXPECT_FALSE(host.Called("TitleBarColours mini"));
  EXPECT_TRUE(host.Called("Show main"));
}

TEST(StartupTest, TheRunningWebViewAnswersAssetsAndKeepsToTheOrigin) {
  FakeHost host;
  // Using whichever entry comes first keeps the test independent of asset names. The table must
  // have at least one entry.
  const AssetEntry& asset = AssetTable().front();
  std::optional<ResourceResponse> get;
  std::optional<ResourceResponse> head;
  // Starts as true, the opposite of what is expected, so the test cannot pass unless the
  // navigation was really asked for and refused.
  bool foreign_proceeds = true;
  std::optional<NewWindowDecision> popup;
  host.platform.while_running = {[&] {
    fake::FakeWebView& view = *host.platform.web_view();
    const std::string url = "https://zarn.app/assets/" + std::string(asset.name);
    get = view.RequestResource({.url = url, .method = "GET"});
    head = view.RequestResource({.url = url, .method = "HEAD"});
    foreign_proceeds = view.StartNavigation(
        {.url = "https://other.example/", .user_initiated = true, .is_redirect = false});
    // This request differs from the navigation above in not being started by the user, which
    // decides whether the address is opened outside.
    popup = view.RequestNewWindow({.url = "https://other.example/x", .user_initiated = false});
  }};
  EXPECT_EQ(host.Run(), 0);
  ASSERT_TRUE(get.has_value());
  EXPECT_EQ(get->body, asset.body);
  // Without an answer from the asset route the optional stays empty: the route serves GET but not
  // HEAD, even for an asset that exists.
  EXPECT_FALSE(head.has_value());
  EXPECT_FALSE(foreign_proceeds);
  EXPECT_EQ(popup, NewWindowDecision::kHandled);
  // Just the navigation started by the user reached the system. The popup was reported as handled,
  // yet its address was not opened.
  EXPECT_EQ(host.system.opened, std::vector<std::string>{"https://other.example/"});
}

// One start-up step made to fail, with the error text the fake reports for it.
struct FatalCase {
  // Must match a recorded line exactly, argument included.
  std::string failing_call;
  std::string description;
};

class FatalStartupTest : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalStartupTest, ShowsTheFatalMessageThenReleasesAndExits) {
  const FatalCase& c = GetParam();
  FakeHost host;
  host.platform.Fail(c.failing_call, c.description);
  EXPECT_EQ(host.Run(), 0);

  ASSERT_EQ(host.system.fatal_messages.size(), 1u);
  EXPECT_EQ(host.system.fatal_messages[0].caption, "Zarn");
  // The user sees the fixed opening followed by the step's own description, unchanged.
  EXPECT_EQ(host.system.fatal_messages[0].text, kFatalStart + c.description);

  // Nothing after the failing step but the box and releasing what exists.
  const int failed_at = host.IndexOf(c.failing_call);
  // The failing call is recorded too, so its position marks where start-up stopped. A misspelt
  // case is caught here, before the index is used below.
  ASSERT_GE(failed_at, 0);
  const std::vector<std::string>& calls = host.calls();
  // Guarantees that the next entry exists before it is read.
  ASSERT_GT(calls.size(), static_cast<std::size_t>(failed_at) + 1);
  EXPECT_EQ(calls[failed_at + 1], "ShowFatalMessage");
  // Begins two entries on, after the failing call and the message box. From there on just clean-up
  // may follow.
  for (std::size_t i = failed_at + 2; i < calls.size(); ++i) {
    const std::string& call = calls[i];
    // Destroy and CloseMutex lines carry a name or other suffix, hence the prefix match.
    // StopWatching calls are not on the list because the watchers start after the last step that
    // is made to fail here.
    const bool release =
        call.starts_with("Destroy") || call.starts_with("CloseMutex") || call == "RemoveIcon";
    EXPECT_TRUE(release) << "after the failure: " << call;
  }
  EXPECT_FALSE(host.Called("Show main"));
  EXPECT_FALSE(host.Called("RunEventLoop"));
  EXPECT_TRUE(host.system.mutexes_held.empty());
  // The fake answers null once an object has been released or if it was never created, so these
  // checks hold for early and late failures alike.
  EXPECT_EQ(host.platform.window(WindowRole::kMain), nullptr);
  EXPECT_EQ(host.platform.web_view(), nullptr);
  EXPECT_EQ(host.platform.tray(), nullptr);
}

// The cases follow start-up order. For the first, the update mutex, there is next to nothing to
// release; for the last, Navigate, both windows, the web view and the event loop already exist.
INSTANTIATE_TEST_SUITE_P(
    EachStep, FatalStartupTest,
    ::testing::Values(
        FatalCase{Call("OpenMutex", kUpdateMutex), "Access is denied."},
        FatalCase{"RegisterInstanceMessage Local\\Zarn.Desktop.V1", "The parameter is incorrect."},
        FatalCase{Call("OpenMutex", kInstanceMutex), "Access is denied."},
        FatalCase{"CreateDirectories /home/user/.local/share/Zarn", "Access is denied."},
        FatalCase{"CreateEventLoop", "Cannot open display."},
        FatalCase{"CreateWindow main", "Cannot create a top-level child window."},
        FatalCase{"ApplyIcons main", "The specified resource type cannot be found."},
        FatalCase{"ListenForInstanceMessage", "Invalid window handle."},
        FatalCase{"CreateWindow mini", "Not enough memory resources."},
        FatalCase{"ApplyIcons mini", "The specified resource type cannot be found."},
        FatalCase{"CreateWebView main", "The system cannot find the file specified. (0x80070002)"},
        FatalCase{"SetNavigationHandler", "Unspecified error"},
        FatalCase{"SetNewDocumentHandler", "Unspecified error"},
        FatalCase{"SetNewWindowHandler", "Unspecified error"},
        FatalCase{"AddResourceFilter https://zarn.app/assets/", "Unspecified error"},
        FatalCase{"Navigate https://zarn.app/s/default", "The parameter is incorrect."}));

// An absent value and an empty one must give the same message, so the code cannot build a path
// from an empty base directory.
TEST(StartupTest, MissingLocalAppDataIsFatal) {
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    FakeHost host;
    host.system.local_app_data = value;
    EXPECT_EQ(host.Run(), 0);
    ASSERT_EQ(host.system.fatal_messages.size(), 1u);
    EXPECT_EQ(host.system.fatal_messages[0].text,
              std::string(kFatalStart) + "LOCALAPPDATA is unavailable");
    // The directory path is derived from the missing value, so start-up has to stop before this
    // call.
    EXPECT_FALSE(host.Called("CreateDirectories /home/user/.local/share/Zarn"));
    EXPECT_FALSE(host.Called("CreateEventLoop"));
    EXPECT_TRUE(host.system.mutexes_held.empty());
  }
}

TEST(StartupTest, SecondInstanceAsksTheFirstToShowItselfAndExits) {
  FakeHost host;
  // Makes the instance mutex look as if another process had it, which is how a second start is
  // recognised.
  host.system.mutexes_held_elsewhere.insert(kInstanceMutex);
  EXPECT_EQ(host.Run(), 0);
  // The message is registered before the mutex is tried, so it is ready for the broadcast. The
  // update check comes after the mutex, so a second instance never reaches it, and its own handle
  // is closed even though it did not own the mutex.
  EXPECT_EQ(host.calls(), (std::vector<std::string>{
                              "GetEnv ZARN_ORIGIN",
                              Call("OpenMutex", kUpdateMutex),
                              Call("CloseMutex", kUpdateMutex),
                              "RegisterInstanceMessage Local\\Zarn.Desktop.V1",
                              Call("OpenMutex", kInstanceMutex),
                              "BroadcastInstanceMessage",
                              Call("CloseMutex", kInstanceMutex),
                          }));
  EXPECT_TRUE(host.system.fatal_messages.empty());
}

// A failed broadcast is reported like a failed start-up step, and the mutex handle is still
// released.
TEST(StartupTest, SecondInstanceWhoseBroadcastFailsShowsTheFatalMessage) {
  FakeHost host;
  host.system.mutexes_held_elsewhere.insert(kInstanceMutex);
  host.platform.Fail("BroadcastInstanceMessage", "Access is denied.");
  EXPECT_EQ(host.Run(), 0);
  ASSERT_EQ(host.system.fatal_messages.size(), 1u);
  EXPECT_EQ(host.system.fatal_messages[0].text, std::string(kFatalStart) + "Access is denied.");
  EXPECT_FALSE(host.Called("CreateWindow main"));
  EXPECT_TRUE(host.system.mutexes_held.empty());
}

TEST(StartupTest, UpdateInProgressExitsSilentlyBeforeTakingTheInstanceMutex) {
  FakeHost host;
  host.system.mutexes_held_elsewhere.insert(kUpdateMutex);
  EXPECT_EQ(host.Run(), 0);
  // The list ends right after the probe: no message is registered and the instance mutex is not
  // touched, so the process leaves nothing that could get in the updater's way.
  EXPECT_EQ(host.calls(),
            (std::vector<std::string>{"GetEnv ZARN_ORIGIN", Call("OpenMutex", kUpdateMutex),
                                      Call("CloseMutex", kUpdateMutex)}));
  EXPECT_TRUE(host.system.fatal_messages.empty());
  EXPECT_TRUE(host.Logged("zarn: update in progress; exiting"));
}

TEST(StartupTest, ResumeFlagAnywhereSkipsTheUpdateCheck) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--zarn-update-resume"},
        std::vector<std::string>{"--something", "--zarn-update-resume"}}) {
    FakeHost host;
    // An update is pending and the updater would take over, so without the flag this run would end
    // with a handoff and no window. That gives the missing calls below their meaning.
    host.updater.pending = PendingUpdate{.version = "0.2.7", .staging_dir = "/stage"};
    host.updater.takes_over = true;
    EXPECT_EQ(host.Run(args), 0);
    EXPECT_FALSE(host.Called("StartupCheck"));
    EXPECT_FALSE(host.Called("Handoff 0.2.7"));
    EXPECT_TRUE(host.Called("Show main"));
  }
}

TEST(StartupTest, UpdaterTakingOverEndsStartUpWithoutAWindow) {
  FakeHost host;
  host.updater.pending = PendingUpdate{.version = "0.2.7", .staging_dir = "/stage"};
  host.updater.takes_over = true;
  EXPECT_EQ(host.Run(), 0);
  // The instance mutex is closed after the handoff, not before it, so no other instance can start
  // while the update is being handed over.
  EXPECT_EQ(host.calls(), (std::vector<std::string>{
                              "GetEnv ZARN_ORIGIN",
                              Call("OpenMutex", kUpdateMutex),
                              Call("CloseMutex", kUpdateMutex),
                              "RegisterInstanceMessage Local\\Zarn.Desktop.V1",
                              Call("OpenMutex", kInstanceMutex),
                              "StartupCheck",
                              "Handoff 0.2.7",
                              Call("CloseMutex", kInstanceMutex),
                          }));
  EXPECT_TRUE(host.system.fatal_messages.empty());
}

TEST(StartupTest, UpdaterNotTakingOverStartsNormally) {
  FakeHost host;
  host.updater.pending = PendingUpdate{.version = "0.2.7", .staging_dir = "/stage"};
  // The handoff is tried and declined; start-up then goes on to the data directory as if no update
  // were pending.
  host.updater.takes_over = false;
  EXPECT_EQ(host.Run(), 0);
  EXPECT_LT(host.IndexOf("Handoff 0.2.7"), host.IndexOf("LocalAppDataDir"));
  EXPECT_TRUE(host.Called("Show main"));
}

}  // namespace
}  // namespace zarn
