// HostState and the page bridge: Command handling against the current
// document, hello, preferences, updates, openProvider and the page reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_host.h"

namespace zarn {
namespace {

using testing::kPrefsPath;
using testing::PageEvent;
using testing::PageHost;

constexpr char kPrefsDefault[] =
    R"({"gpu":true,"runningGpu":true,"updates":false,"enrolled":false,"checking":false,"pending":null,"version":"0.2.6"})";

TEST(HostBridgeTest, HelloSendsPreferencesPowerAndTheKnownForeground) {
  PageHost host;
  host.system.on_battery = true;
  host.Page(R"({"cmd":"hello"})");
  // The foreground is not known yet (nothing in front): no foreground event.
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"native-preferences", kPrefsDefault},
                                                       {"desktop-power", R"({"battery":true})"}}));

  host.Foreground(fake::kMainWindowHandle);
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-foreground", "true"}}));

  host.system.on_battery.reset();
  host.Page(R"({"cmd":"hello"})");
  // The evaluation after it finds nothing new to say.
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"native-preferences", kPrefsDefault},
                                                       {"desktop-power", R"({"battery":null})"},
                                                       {"desktop-foreground", "true"}}));
}

TEST(HostBridgeTest, CommandsAndEventsNeedADocumentOfTheOrigin) {
  for (const std::optional<std::string>& source :
       {std::optional<std::string>("https://other.example/s/default"),
        std::optional<std::string>("about:blank"), std::optional<std::string>()}) {
    PageHost host;
    // The message itself came from the page; the view has moved on since.
    host.view().ReceiveWebMessage(WebMessage{.text = R"({"cmd":"updates","enabled":true})",
                                             .sender_url = testing::kPageUrl,
                                             .main_frame = true});
    host.view().source = source;
    host.Settle();
    EXPECT_FALSE(host.state->updates());
    EXPECT_FALSE(host.system.file_contents.contains(kPrefsPath));
    // And nothing reaches a foreign document.
    host.Post(PowerChanged{});
    EXPECT_TRUE(host.view().scripts().empty()) << source.value_or("(unreadable)");
  }
}

TEST(HostBridgeTest, IgnoresMessagesFromFramesAndOversizedOnes) {
  PageHost host;
  host.view().ReceiveWebMessage(WebMessage{.text = R"({"cmd":"updates","enabled":true})",
                                           .sender_url = "https://other.example/frame",
                                           .main_frame = false});
  std::string big = R"({"cmd":"updates","enabled":true})";
  big.resize(4097, ' ');
  host.Page(big);
  EXPECT_FALSE(host.state->updates());
  EXPECT_TRUE(host.TakeEvents().empty());
  big.resize(4096);
  host.Page(big);
  EXPECT_TRUE(host.state->updates());
}

struct PreferenceCase {
  const char* what;
  LocalOptions start;
  std::string command;
  bool read_only;
  std::string file;   // what the preferences file holds afterwards ("" none)
  std::string event;  // the preferences event's detail
};

class HostPreferencesTest : public ::testing::TestWithParam<PreferenceCase> {};

TEST_P(HostPreferencesTest, SavesThenReportsTheValuesInForce) {
  const PreferenceCase& c = GetParam();
  PageHost host(testing::PageHostOptions{.tray_icon = true, .preferences = c.start});
  if (c.read_only) host.system.read_only_paths.insert(kPrefsPath);
  host.Page(c.command);
  const auto file = host.system.file_contents.find(kPrefsPath);
  EXPECT_EQ(file == host.system.file_contents.end() ? "" : file->second, c.file) << c.what;
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"native-preferences", c.event}})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostPreferencesTest,
    ::testing::Values(
        PreferenceCase{
            "updates on",
            {},
            R"({"cmd":"updates","enabled":true})",
            false,
            R"({"gpu":true,"updates":true})",
            R"({"gpu":true,"runningGpu":true,"updates":true,"enrolled":false,"checking":false,"pending":null,"version":"0.2.6"})"},
        PreferenceCase{
            "gpu off until the next start",
            {},
            R"({"cmd":"gpu","enabled":false})",
            false,
            R"({"gpu":false,"updates":false})",
            R"({"gpu":false,"runningGpu":true,"updates":false,"enrolled":false,"checking":false,"pending":null,"version":"0.2.6"})"},
        PreferenceCase{
            "gpu back on",
            {.gpu = false, .updates = true},
            R"({"cmd":"gpu","enabled":true})",
            false,
            R"({"gpu":true,"updates":true})",
            R"({"gpu":true,"runningGpu":false,"updates":true,"enrolled":false,"checking":false,"pending":null,"version":"0.2.6"})"},
        PreferenceCase{
            "read-only file", {}, R"({"cmd":"updates","enabled":true})", true, "", kPrefsDefault}));

TEST(HostBridgeTest, UpdatesOffDropsThePendingUpdate) {
  PageHost host(
      testing::PageHostOptions{.tray_icon = true, .preferences = {.gpu = true, .updates = true}});
  host.updates.pending = "0.2.7";
  host.Page(R"({"cmd":"updates","enabled":false})");
  EXPECT_EQ(host.updates.calls, (std::vector<std::string>{"DropPending"}));
  EXPECT_EQ(
      host.TakeEvents().at(0).detail,
      R"({"gpu":true,"runningGpu":true,"updates":false,"enrolled":false,"checking":false,"pending":null,"version":"0.2.6"})");
}

TEST(HostBridgeTest, UpdateChecksReportStartAndEnd) {
  PageHost host(
      testing::PageHostOptions{.tray_icon = true, .preferences = {.gpu = true, .updates = true}});
  host.updates.enrolled = true;
  // Refused checks send nothing.
  host.Page(R"({"cmd":"checkUpdate"})");
  EXPECT_TRUE(host.TakeEvents().empty());
  host.updates.check_starts = true;
  host.Page(R"({"cmd":"checkUpdate"})");
  host.loop().Post(
      UpdateChecked{.update = PendingUpdate{.version = "0.2.7", .staging_dir = "/u/x"}});
  host.Settle();
  EXPECT_EQ(host.updates.calls,
            (std::vector<std::string>{"OnCheckUpdate true", "OnCheckUpdate true",
                                      "OnUpdateChecked 0.2.7"}));
  EXPECT_EQ(
      host.TakeEvents(),
      (std::vector<PageEvent>{
          {"native-preferences",
           R"({"gpu":true,"runningGpu":true,"updates":true,"enrolled":true,"checking":true,"pending":null,"version":"0.2.6"})"},
          {"native-preferences",
           R"({"gpu":true,"runningGpu":true,"updates":true,"enrolled":true,"checking":false,"pending":"0.2.7","version":"0.2.6"})"}}));
}

TEST(HostBridgeTest, ApplyUpdateEndsTheLoopOnlyWhenTheUpdaterTookOver) {
  for (const bool takes_over : {false, true}) {
    PageHost host(
        testing::PageHostOptions{.tray_icon = true, .preferences = {.gpu = true, .updates = true}});
    host.updates.pending = "0.2.7";
    host.updates.apply_takes_over = takes_over;
    host.Page(R"({"cmd":"applyUpdate"})");
    EXPECT_EQ(host.loop().quit_called(), takes_over);
    const std::vector<PageEvent> events = host.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].detail.find(R"("pending":null)"), std::string::npos);
  }
  // With updates off there is nothing to apply.
  PageHost off;
  off.Page(R"({"cmd":"applyUpdate"})");
  EXPECT_TRUE(off.updates.calls.empty());
  EXPECT_FALSE(off.loop().quit_called());
}

TEST(HostBridgeTest, OpenProviderOpensOnlyAllowedAddresses) {
  PageHost host;
  host.Page(R"({"cmd":"openProvider","url":"https://accounts.google.com/o/oauth2/v2/auth?x=1"})");
  host.Page(R"({"cmd":"openProvider","url":"https://accounts.google.com/o/oauth2/v2/auth#x"})");
  host.Page(R"({"cmd":"openProvider","url":"https://evil.example/o/oauth2/v2/auth"})");
  // Scheme and host are read without regard to case and opened lower-cased.
  host.Page(R"({"cmd":"openProvider","url":"HTTPS://Accounts.Spotify.com/authorize?S=AB"})");
  EXPECT_EQ(host.system.opened,
            (std::vector<std::string>{"https://accounts.google.com/o/oauth2/v2/auth?x=1",
                                      "https://accounts.spotify.com/authorize?S=AB"}));
}

TEST(HostBridgeTest, PageResetClearsWhatThePageSupplied) {
  PageHost host;
  host.system.foreground = 0x77;
  host.system.windows[0x77] =
      WindowFacts{.root_owner = 0x77, .process_id = 9, .class_name = "X", .desktop_shell = false};
  host.system.process_images[9] = "/usr/bin/code";
  host.Page("[true,true,true,true,false,true,true,false]");
  host.Page(R"({"cmd":"observe","apps":["vscode"]})");
  host.Page(R"({"cmd":"watchFocus","enabled":true})");
  host.Page(R"({"cmd":"mini","manual":true,"separate":true})");
  ASSERT_TRUE(host.state->mini().open());
  ASSERT_EQ(host.loop().running_timers().size(), 1u);
  host.TakeEvents();

  host.Post(PageReset{});
  EXPECT_EQ(host.state->tray().state(), TrayState{});
  EXPECT_TRUE(host.state->foreground().observed_apps().empty());
  EXPECT_FALSE(host.state->foreground().flag().has_value());
  EXPECT_TRUE(host.loop().running_timers().empty());
  EXPECT_FALSE(host.state->mini().open());
  EXPECT_EQ(host.platform.separate_view(), nullptr);
  // Mini mode closes without showing the main window; the reported
  // activity is forgotten without an event.
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-mini", "false"}}));

  // So the next page hears about the activity again.
  host.Page(R"({"cmd":"observe","apps":["vscode"]})");
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-foreground", "false"},
                                                       {"app-activity", R"({"app":"vscode"})"}}));
}

}  // namespace
}  // namespace zarn
