// HostState and mini mode: which requests open it, the separate and the
// shared way, and every way it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_host.h"
#include "windows_app/web_policy.h"

namespace zarn {
namespace {

using testing::PageEvent;
using testing::PageHost;

constexpr NativeWindow kEditor = 0x500;
constexpr char kManualSeparate[] = R"({"cmd":"mini","manual":true,"separate":true})";
constexpr char kManualShared[] = R"({"cmd":"mini","manual":true})";
constexpr char kAutomatic[] = R"({"cmd":"mini","manual":false,"separate":true})";

void EditorInFront(PageHost& host) {
  host.system.windows[kEditor] = WindowFacts{
      .root_owner = kEditor, .process_id = 77, .class_name = "Editor", .desktop_shell = false};
  host.Foreground(kEditor);
}

TEST(HostMiniTest, SeparateWayCreatesTheMiniViewAndShowsTheMiniWindowWithoutFocus) {
  PageHost host;
  host.main().Hide();
  const std::size_t mark = host.Mark();
  host.Page(kManualSeparate);
  EXPECT_EQ(
      host.CallsSince(mark),
      (std::vector<std::string>{
          "CreateSeparateMiniView mini", "WebViewVisible true",
          "ExecuteScript window.dispatchEvent(new CustomEvent('zarn:desktop-mini',{detail:true}))",
          "ShowInactiveOnTop mini"}));
  ASSERT_NE(host.platform.separate_view(), nullptr);
  EXPECT_EQ(host.platform.separate_view()->options().background, (Rgba{20, 20, 20, 255}));
  // The main window is neither shown nor hidden by it; its view stays home.
  EXPECT_FALSE(host.main().IsVisible());
  EXPECT_EQ(host.view().parent(), "main");

  // Closing destroys the view; the main view follows the main window.
  host.Page(R"({"cmd":"closeMini","returning":false})");
  EXPECT_EQ(host.platform.separate_view(), nullptr);
  EXPECT_FALSE(host.mini().IsVisible());
  EXPECT_FALSE(host.view().visible());
  EXPECT_FALSE(host.main().IsVisible());
  EXPECT_EQ(host.TakeEvents(),
            (std::vector<PageEvent>{{"desktop-mini", "true"}, {"desktop-mini", "false"}}));
}

TEST(HostMiniTest, SharedWayLendsTheMainViewAndTakesItBack) {
  PageHost host;
  host.Page(kManualShared);
  EXPECT_EQ(host.view().parent(), "mini");
  EXPECT_EQ(host.platform.separate_view(), nullptr);
  host.Page(R"({"cmd":"closeMini","returning":true})");
  EXPECT_EQ(host.view().parent(), "main");
  EXPECT_TRUE(host.main().IsVisible());
  EXPECT_TRUE(host.view().visible());
}

TEST(HostMiniTest, FailuresLeaveMiniModeAsItWas) {
  PageHost host;
  host.platform.Fail("CreateSeparateMiniView mini", "no engine");
  host.platform.Fail("MoveWebView mini", "cannot re-parent");
  host.Page(kManualSeparate);
  host.Page(kManualShared);
  EXPECT_FALSE(host.state->mini().open());
  EXPECT_TRUE(host.TakeEvents().empty());
  EXPECT_FALSE(host.mini().IsVisible());

  // Moving back failing keeps mini mode open; returning still shows the window.
  PageHost stuck;
  stuck.Page(kManualShared);
  stuck.platform.Fail("MoveWebView main", "cannot re-parent");
  stuck.main().Hide();
  stuck.Page(R"({"cmd":"closeMini","returning":true})");
  EXPECT_TRUE(stuck.state->mini().open());
  EXPECT_TRUE(stuck.main().IsVisible());
}

TEST(HostMiniTest, AutomaticRequestsNeedTheUserToHaveLeftTheMainWindow) {
  PageHost host;
  // Unknown foreground and no activation since the reset: ignored.
  EditorInFront(host);  // now known: false, but the main window was never active
  host.Page(kAutomatic);
  EXPECT_FALSE(host.state->mini().open());

  host.Foreground(fake::kMainWindowHandle);
  ASSERT_TRUE(host.state->mini().main_window_activated());
  // In the main window, an automatic request does not open.
  host.Page(kAutomatic);
  EXPECT_FALSE(host.state->mini().open());
  // A manual one does.
  host.Page(kManualSeparate);
  EXPECT_TRUE(host.state->mini().open());
  // Opening cleared the activation: after closing, leaving again without
  // coming back to the main window is not enough.
  EXPECT_FALSE(host.state->mini().main_window_activated());
  host.Page(R"({"cmd":"closeMini","returning":false})");
  EditorInFront(host);
  host.Page(kAutomatic);
  EXPECT_FALSE(host.state->mini().open());

  host.Foreground(fake::kMainWindowHandle);
  EditorInFront(host);
  host.Page(kAutomatic);
  EXPECT_TRUE(host.state->mini().open());
}

TEST(HostMiniTest, NothingOpensWhileLockedOrAlreadyOpen) {
  PageHost host;
  host.system.ChangeSessionLock(true);
  host.Settle();
  host.Page(kManualSeparate);
  EXPECT_FALSE(host.state->mini().open());
  host.system.ChangeSessionLock(false);
  host.Settle();
  host.Page(kManualSeparate);
  ASSERT_TRUE(host.state->mini().open());
  const std::size_t mark = host.Mark();
  host.Page(kManualSeparate);
  EXPECT_TRUE(host.CallsSince(mark).empty());
}

TEST(HostMiniTest, ClosingTheMiniWindowEndsMiniModeAndLeavesTheMainWindowAsItWas) {
  for (const bool main_visible : {false, true}) {
    PageHost host;
    if (!main_visible) host.main().Hide();
    host.Page(kManualShared);
    const std::size_t mark = host.Mark();
    ASSERT_TRUE(host.mini().RequestClose());
    host.Settle();
    EXPECT_FALSE(host.state->mini().open());
    EXPECT_FALSE(host.mini().IsVisible());
    EXPECT_EQ(host.main().IsVisible(), main_visible);
    EXPECT_EQ(host.view().visible(), main_visible);
    for (const std::string& call : host.CallsSince(mark)) {
      EXPECT_NE(call, "Show main");
      EXPECT_NE(call, "DestroyWindow mini");
    }
  }
}

TEST(HostMiniTest, CloseMiniReturningShowsTheMainWindowEvenWhenClosed) {
  PageHost host;
  host.main().Hide();
  host.Page(R"({"cmd":"closeMini","returning":true})");
  EXPECT_TRUE(host.main().IsVisible());
  EXPECT_TRUE(host.TakeEvents().empty());
}

TEST(HostMiniTest, ActivatingTheMainWindowTakesBackOnlyTheSharedView) {
  PageHost shared;
  shared.Page(kManualShared);
  shared.Foreground(fake::kMainWindowHandle);
  EXPECT_FALSE(shared.state->mini().open());
  EXPECT_EQ(shared.view().parent(), "main");

  PageHost separate;
  separate.Page(kManualSeparate);
  separate.Foreground(fake::kMainWindowHandle);
  EXPECT_TRUE(separate.state->mini().open());
}

TEST(HostMiniTest, DragStartsASystemMoveOnlyInMiniMode) {
  PageHost host;
  host.Page(R"({"cmd":"dragMini"})");
  EXPECT_EQ(host.platform.journal().IndexOf("BeginMoveDrag mini"), -1);
  host.Page(kManualSeparate);
  host.platform.Fail("BeginMoveDrag mini", "no pointer");
  host.Page(R"({"cmd":"dragMini"})");
  EXPECT_TRUE(host.platform.journal().Has("BeginMoveDrag mini"));
  EXPECT_TRUE(host.state->mini().open());
}

TEST(HostMiniTest, TheNewWindowPolicySeesTheSeparateViewOnlyWhileItExists) {
  PageHost host;
  const auto decide = [&host] {
    return DecideNewWindow(NewWindowRequest{.url = "about:blank", .user_initiated = false},
                           testing::kOrigin, host.state->resources().separate_mini_view != nullptr)
        .decision;
  };
  EXPECT_EQ(decide(), NewWindowDecision::kHandled);
  host.Page(kManualSeparate);
  EXPECT_EQ(decide(), NewWindowDecision::kAdoptSeparateMini);
  host.Page(R"({"cmd":"closeMini","returning":false})");
  EXPECT_EQ(decide(), NewWindowDecision::kHandled);
}

}  // namespace
}  // namespace zarn
