// HostState and the foreground: evaluation, its triggers, and the system
// signals (session lock, power) around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_host.h"

namespace zarn {
namespace {

using testing::PageEvent;
using testing::PageHost;

constexpr NativeWindow kChrome1 = 0x601;
constexpr NativeWindow kChrome2 = 0x602;
constexpr NativeWindow kWord = 0x603;
constexpr NativeWindow kTaskbar = 0x604;
constexpr NativeWindow kPanel = 0x605;
constexpr NativeWindow kMainDialog = 0x606;
constexpr NativeWindow kOwnPopup = 0x607;
constexpr NativeWindow kNotepad = 0x608;

// A small desktop: two browser windows of one process, Word with its image
// name in capitals, the taskbar, a Linux panel, a dialog of the main window,
// another window of this process, and an application outside the catalogue.
void Desktop(PageHost& host) {
  auto& w = host.system.windows;
  w[kChrome1] = {.root_owner = kChrome1,
                 .process_id = 10,
                 .class_name = "Chrome_WidgetWin_1",
                 .desktop_shell = false};
  w[kChrome2] = {.root_owner = kChrome2,
                 .process_id = 10,
                 .class_name = "Chrome_WidgetWin_1",
                 .desktop_shell = false};
  w[kWord] = {
      .root_owner = kWord, .process_id = 11, .class_name = "OpusApp", .desktop_shell = false};
  w[kTaskbar] = {.root_owner = kTaskbar,
                 .process_id = 12,
                 .class_name = "Shell_TrayWnd",
                 .desktop_shell = false};
  w[kPanel] = {
      .root_owner = kPanel, .process_id = 13, .class_name = "Xfce4-panel", .desktop_shell = true};
  w[kMainDialog] = {.root_owner = fake::kMainWindowHandle,
                    .process_id = 4242,
                    .class_name = "#32770",
                    .desktop_shell = false};
  w[kOwnPopup] = {
      .root_owner = kOwnPopup, .process_id = 4242, .class_name = "Popup", .desktop_shell = false};
  w[kNotepad] = {
      .root_owner = kNotepad, .process_id = 14, .class_name = "Notepad", .desktop_shell = false};
  auto& images = host.system.process_images;
  images[10] = R"(C:\Program Files\Google\Chrome\Application\chrome.exe)";
  images[11] = R"(C:\Program Files\Microsoft Office\root\Office16\WINWORD.EXE)";
  images[12] = R"(C:\Windows\explorer.exe)";
  images[13] = "/usr/bin/xfce4-panel";
  images[14] = R"(C:\Windows\notepad.exe)";
}

int ImageReads(const PageHost& host) {
  int reads = 0;
  for (const std::string& call : host.calls()) reads += call.starts_with("ProcessImagePath ");
  return reads;
}

TEST(HostForegroundTest, ABrowserSwitchIsReportedOnce) {
  PageHost host;
  Desktop(host);
  host.Page(R"({"cmd":"observe","apps":["browser"]})");
  host.Foreground(kChrome1);
  host.Foreground(kChrome2);
  host.Foreground(kChrome1);
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-foreground", "false"},
                                                       {"app-activity", R"({"app":"browser"})"}}));
}

TEST(HostForegroundTest, UpperCaseImageNamesMapAndUnknownOnesDoNot) {
  PageHost host;
  Desktop(host);
  host.Page(R"({"cmd":"observe","apps":["word","browser"]})");
  host.Foreground(kWord);
  host.Foreground(kNotepad);
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-foreground", "false"},
                                                       {"app-activity", R"({"app":"word"})"},
                                                       {"app-activity", R"({"app":null})"}}));
}

TEST(HostForegroundTest, OnlyObservedActivitiesAreReported) {
  PageHost host;
  Desktop(host);
  host.Page(R"({"cmd":"observe","apps":["word"]})");
  host.Foreground(kChrome1);
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-foreground", "false"}}));
}

TEST(HostForegroundTest, ShellSurfacesReportNoActivityAndLeaveTheFlag) {
  for (const NativeWindow shell : {kTaskbar, kPanel}) {
    PageHost host;
    Desktop(host);
    host.Page(R"({"cmd":"observe","apps":["browser"]})");
    host.Foreground(kChrome1);
    host.TakeEvents();
    host.Foreground(shell);
    EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"app-activity", R"({"app":null})"}}));
    EXPECT_EQ(host.state->foreground().flag(), false);
  }
}

TEST(HostForegroundTest, AnEmptyObserveListReportsNoneAndReadsNoProcess) {
  PageHost host;
  Desktop(host);
  host.Page(R"({"cmd":"observe","apps":["browser"]})");
  host.Foreground(kChrome1);
  host.TakeEvents();
  const int reads = ImageReads(host);
  host.Page(R"({"cmd":"observe","apps":[]})");
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"app-activity", R"({"app":null})"}}));
  host.Foreground(kWord);
  EXPECT_EQ(ImageReads(host), reads);
}

TEST(HostForegroundTest, MoreThanTwentyThreeIdsAreIgnored) {
  PageHost host;
  Desktop(host);
  host.system.foreground = kChrome1;
  std::string apps;
  for (int i = 0; i < 24; ++i) apps += std::string(i > 0 ? "," : "") + "\"browser\"";
  host.Page(R"({"cmd":"observe","apps":[)" + apps + "]}");
  EXPECT_TRUE(host.state->foreground().observed_apps().empty());
  EXPECT_TRUE(host.TakeEvents().empty());  // not even evaluated
}

TEST(HostForegroundTest, ADialogOfTheMainWindowIsOwnAndActivatesIt) {
  PageHost host;
  Desktop(host);
  host.Page(R"({"cmd":"observe","apps":["browser"]})");
  host.Foreground(kChrome1);
  host.TakeEvents();
  host.Foreground(kMainDialog);
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-foreground", "true"},
                                                       {"app-activity", R"({"app":null})"}}));
  EXPECT_TRUE(host.state->mini().main_window_activated());
  // Another window of this process is own too, but does not activate.
  PageHost other;
  Desktop(other);
  other.Foreground(kOwnPopup);
  EXPECT_EQ(other.state->foreground().flag(), true);
  EXPECT_FALSE(other.state->mini().main_window_activated());
}

TEST(HostForegroundTest, TimerTicksEvaluateOnlyWhenTheWindowChanged) {
  PageHost host;
  Desktop(host);
  host.system.foreground = kChrome1;
  host.Page(R"({"cmd":"observe","apps":["browser","word"]})");
  host.Page(R"({"cmd":"watchFocus","enabled":true})");
  ASSERT_EQ(host.loop().running_timers().size(), 1u);
  EXPECT_TRUE(host.platform.journal().Has("StartTimer 250"));
  const TimerId timer = host.loop().running_timers().front();
  host.TakeEvents();
  const int reads = ImageReads(host);

  host.loop().FireTimer(timer);
  host.Settle();
  host.Page(R"({"cmd":"sampleFocus"})");
  EXPECT_EQ(ImageReads(host), reads);  // same window: nothing opened

  host.system.foreground = kWord;  // no hook: only the timer notices
  host.loop().FireTimer(timer);
  host.Settle();
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"app-activity", R"({"app":"word"})"}}));

  // Starting again restarts; disabling stops.
  host.Page(R"({"cmd":"watchFocus","enabled":true})");
  EXPECT_EQ(host.loop().running_timers().size(), 1u);
  EXPECT_NE(host.loop().running_timers().front(), timer);
  host.Page(R"({"cmd":"watchFocus","enabled":false})");
  EXPECT_TRUE(host.loop().running_timers().empty());
}

TEST(HostForegroundTest, TheMainWindowsActivationSamplesTheForeground) {
  PageHost host;
  Desktop(host);
  host.system.foreground = fake::kMainWindowHandle;
  ASSERT_TRUE(host.main().ChangeActivation());
  host.Settle();
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-foreground", "true"}}));
}

TEST(HostSignalsTest, LockingSendsActivityThenLockedThenForegroundInThatOrder) {
  PageHost host;
  Desktop(host);
  host.Page(R"({"cmd":"observe","apps":["browser"]})");
  host.Foreground(kChrome1);
  host.TakeEvents();
  host.system.ChangeSessionLock(true);
  host.Settle();
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"app-activity", R"({"app":null})"},
                                                       {"desktop-session-locked", "true"},
                                                       {"desktop-foreground", "false"}}));
  // While locked nothing is reported.
  host.Foreground(fake::kMainWindowHandle);
  host.Foreground(kChrome2);
  host.Page(R"({"cmd":"sampleFocus"})");
  EXPECT_TRUE(host.TakeEvents().empty());

  // Unlocking with a host window in front.
  host.system.foreground = fake::kMainWindowHandle;
  host.system.ChangeSessionLock(false);
  host.Settle();
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-session-locked", "false"},
                                                       {"desktop-foreground", "true"}}));
}

TEST(HostSignalsTest, LockingWithoutAnActivitySendsTheFlagEvenIfAlreadyFalse) {
  PageHost host;
  Desktop(host);
  host.Foreground(kNotepad);
  host.TakeEvents();
  host.system.ChangeSessionLock(true);
  host.Settle();
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-session-locked", "true"},
                                                       {"desktop-foreground", "false"}}));
  // Unlocking into the same application: the flag is already false.
  host.system.ChangeSessionLock(false);
  host.Settle();
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-session-locked", "false"}}));
}

TEST(HostSignalsTest, EveryPowerBroadcastReportsTheCurrentStatus) {
  PageHost host;
  for (const std::optional<bool> battery :
       {std::optional(true), std::optional(false), std::optional<bool>()}) {
    host.system.on_battery = battery;
    ASSERT_TRUE(host.system.BroadcastPower());
    host.Settle();
  }
  host.system.BroadcastPower();
  host.Settle();
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-power", R"({"battery":true})"},
                                                       {"desktop-power", R"({"battery":false})"},
                                                       {"desktop-power", R"({"battery":null})"},
                                                       {"desktop-power", R"({"battery":null})"}}));
}

TEST(HostSignalsTest, TheResetDoesNotUnlockTheSession) {
  PageHost host;
  host.system.ChangeSessionLock(true);
  host.Post(PageReset{});
  EXPECT_TRUE(host.state->foreground().session_locked());
}

}  // namespace
}  // namespace zarn
