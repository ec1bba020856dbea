/*
 * Runs the whole host on a fake platform and checks what closing the main window does with and
 * without a tray icon, and how an instance message brings a hidden window back. The steps in
 * while_running act in the middle of Run(), one after another. They copy window and loop state
 * into locals, and the checks follow once Run() has returned. What the host did in between is read
 * from the fake's call list, where the order of calls counts too.
 */
#include "windows_app/host_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_host.h"

namespace zarn {
namespace {

using testing::FakeHost;

fake::FakeWindow& MainWindow(FakeHost& host) { return *host.platform.window(WindowRole::kMain); }

TEST(HostStateTest, ClosingTheMainWindowWithATrayIconHidesIt) {
  FakeHost host;
  bool visible_after_close = true;
  bool ran_on = false;
  host.platform.while_running = {[&] {
                                   // An ASSERT inside a lambda leaves only this step, not the
                                   // test, so Run() still finishes and the checks below still
                                   // execute.
                                   ASSERT_TRUE(MainWindow(host).RequestClose());
                                   visible_after_close = MainWindow(host).IsVisible();
                                 },
                                 [&] { ran_on = true; }};
  EXPECT_EQ(host.Run(), 0);
  EXPECT_FALSE(visible_after_close);
  EXPECT_TRUE(ran_on);  // the loop kept running
  EXPECT_FALSE(host.Called("QuitEventLoop"));
  const int hidden_view = host.IndexOf("WebViewVisible false");
  // Stops on a negative index; with -1, the next line would compare the first call of the list
  // instead.
  ASSERT_GE(hidden_view, 0);
  EXPECT_EQ(host.calls()[hidden_view + 1], "Hide main");
}

TEST(HostStateTest, ClosingTheMainWindowWithoutATrayIconExits) {
  FakeHost host;
  host.platform.tray_icon_appears = false;
  bool ran_on = false;
  host.platform.while_running = {[&] { ASSERT_TRUE(MainWindow(host).RequestClose()); },
                                 [&] { ran_on = true; }};
  EXPECT_EQ(host.Run(), 0);
  // The first step's close has already ended the loop, so the second step never gets its turn.
  EXPECT_FALSE(ran_on);
  EXPECT_TRUE(host.Called("QuitEventLoop"));
  EXPECT_FALSE(host.Called("Hide main"));
  // No icon was ever there, so none is removed; the rest is torn down.
  EXPECT_FALSE(host.Called("RemoveIcon"));
  EXPECT_TRUE(host.Called("DestroyWindow main"));
  EXPECT_TRUE(host.system.mutexes_held.empty());
}

TEST(HostStateTest, InstanceMessageRestoresAHiddenMainWindow) {
  FakeHost host;
  bool hidden = false;
  bool restored = false;
  std::vector<std::string_view> posted;
  host.platform.while_running = {
      [&] {
        ASSERT_TRUE(MainWindow(host).RequestClose());
        // The window and its web view have separate visibility, and both must be off here and on
        // again after the message.
        hidden = !MainWindow(host).IsVisible() && !host.platform.web_view()->visible();
      },
      [&] { ASSERT_TRUE(host.system.DeliverInstanceMessage()); },
      [&] {
        restored = MainWindow(host).IsVisible() && host.platform.web_view()->visible();
        posted = host.platform.loop()->posted();
      }};
  EXPECT_EQ(host.Run(), 0);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(restored);
  EXPECT_TRUE(host.Logged("zarn: instance message: restoring the main window"));
  // The message reaches HostState through the loop like every other input.
  EXPECT_EQ(posted, (std::vector<std::string_view>{PageReset::kName, RestoreMain::kName}));
}

}  // namespace
}  // namespace zarn
