// HostState and the tray: the stored tray state, the menu and its choices,
// the icon's clicks and its return after the notification area restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_host.h"
#include "windows_app/tray_menu.h"

namespace zarn {
namespace {

using testing::PageEvent;
using testing::PageHost;

// Eight flags posted as a bare JSON array. The first is the ready flag: the stale choice test
// flips only that one. The consent test flips only the fifth, and the microphone entry then reads
// "Unmute microphone" instead of "Mute microphone".
constexpr char kReadyEnglish[] = "[true,true,true,false,false,true,true,false]";

// Reduces a menu to its texts in order, so a comparison leaves the other fields of the items out.
std::vector<std::string> Texts(const TrayMenu& menu) {
  std::vector<std::string> texts;
  for (const TrayMenuItem& item : menu.items) texts.push_back(item.text);
  return texts;
}

TEST(HostTrayTest, TheMenuIsBuiltFromTheLatestTrayState) {
  PageHost host;
  host.Post(TrayMenuRequested{});
  ASSERT_TRUE(host.tray().open_menu().has_value());
  // No page message has arrived yet, so the menu must equal the one built from a default
  // TrayState.
  EXPECT_EQ(*host.tray().open_menu(), BuildTrayMenu(TrayState{}));
  host.tray().Dismiss();

  host.Page(kReadyEnglish);
  // An invalid tray state leaves the previous one.
  host.Page(R"({"ready":false})");
  // The last message was the malformed object, yet the texts below are those of kReadyEnglish: a
  // bad message neither clears nor changes the stored state.
  host.Post(TrayMenuRequested{});
  ASSERT_TRUE(host.tray().open_menu().has_value());
  EXPECT_EQ(Texts(*host.tray().open_menu()),
            (std::vector<std::string>{"Open window", "Set away", "Mute microphone",
                                      "Turn camera on", "Exit Zarn"}));
}

TEST(HostTrayTest, ChoicesSendActionsToThePage) {
  PageHost host;
  host.Page(kReadyEnglish);
  // Choose() needs an open menu, so one is requested for each id. The events below show which id
  // is which: 2 is presence, 3 the microphone, 4 the camera.
  for (const int id : {2, 3, 4}) {
    host.Post(TrayMenuRequested{});
    ASSERT_TRUE(host.tray().Choose(id));
    host.Settle();
  }
  // The quotes belong to the detail: PageHost cuts it unparsed out of the script, so
  // {detail:'presence'} yields 'presence' with its quotes.
  EXPECT_EQ(host.TakeEvents(), (std::vector<PageEvent>{{"desktop-action", "'presence'"},
                                                       {"desktop-action", "'mic'"},
                                                       {"desktop-action", "'cam'"}}));
}

TEST(HostTrayTest, AStalePresenceChoiceAfterReadyWentFalseDoesNothing) {
  PageHost host;
  host.Page(kReadyEnglish);
  host.Post(TrayMenuRequested{});
  // While the menu is open the page reports it is no longer ready.
  host.Page("[false,true,true,false,false,true,true,false]");
  // The menu still offers the item because it was built while the page was ready. The choice
  // itself is accepted here, and the current state then decides that nothing is sent to the page.
  ASSERT_TRUE(host.tray().Choose(kPresenceItem));
  host.Settle();
  EXPECT_TRUE(host.TakeEvents().empty());
}

TEST(HostTrayTest, AMediaChoiceNeedingConsentShowsTheMainWindowFirst) {
  PageHost host;
  // Hidden first, so that the call list has to contain the calls that show it again.
  host.main().Hide();
  host.Page("[true,true,true,false,true,true,true,false]");
  host.Post(TrayMenuRequested{});
  // Indexed by position, not by id: after "Open window" and the presence entry, the microphone is
  // third.
  EXPECT_EQ(host.tray().open_menu()->items[2].text, "Unmute microphone");
  // Taken after the menu was opened, so the list below holds only what the choice caused. Its
  // order matters: window, then web view, then the script that tells the page.
  const std::size_t mark = host.Mark();
  ASSERT_TRUE(host.tray().Choose(kMicItem));
  host.Settle();
  EXPECT_EQ(host.CallsSince(mark),
            (std::vector<std::string>{"Show main", "WebViewVisible true",
                                      "ExecuteScript window.dispatchEvent(new "
                                      "CustomEvent('zarn:desktop-action',{detail:'mic'}))"}));
}

TEST(HostTrayTest, OpenWindowAndExitWorkBeforeAnyTrayState) {
  PageHost host;
  host.main().Hide();
  // The page has posted nothing so far, so these two entries must work from the default state
  // alone.
  host.Post(TrayMenuRequested{});
  ASSERT_TRUE(host.tray().Choose(kOpenWindowItem));
  host.Settle();
  EXPECT_TRUE(host.main().IsVisible());
  host.Post(TrayMenuRequested{});
  ASSERT_TRUE(host.tray().Choose(kExitItem));
  host.Settle();
  EXPECT_TRUE(host.loop().quit_called());
}

TEST(HostTrayTest, AMenuThatCannotBeShownDoesNothing) {
  PageHost host;
  host.platform.Fail("ShowMenu", "no menu");
  host.Post(TrayMenuRequested{});
  EXPECT_FALSE(host.tray().open_menu().has_value());
  // With no menu open there is nothing to choose from, so even the exit entry is refused.
  EXPECT_FALSE(host.tray().Choose(kExitItem));
}

TEST(HostTrayTest, ClickingTheIconRestoresTheWindowAndLeavesMiniMode) {
  PageHost host;
  host.Page(R"({"cmd":"mini","manual":true,"separate":true})");
  // Without an open mini window the later checks would pass without the click having closed
  // anything.
  ASSERT_TRUE(host.state->mini().open());
  host.main().Hide();
  host.tray().Click();
  host.Settle();
  EXPECT_FALSE(host.state->mini().open());
  EXPECT_TRUE(host.main().IsVisible());
  EXPECT_FALSE(host.mini().IsVisible());
}

TEST(HostTrayTest, TheIconReturnsAfterTheNotificationAreaRestarts) {
  PageHost host;
  host.main().Hide();
  host.tray().NotificationAreaRestarted();
  host.Settle();
  EXPECT_TRUE(host.tray().IconExists());
  // A successful return of the icon is silent: a main window the user had hidden stays hidden.
  EXPECT_FALSE(host.main().IsVisible());

  // When it cannot come back, the window does, and closing it then exits.
  host.platform.tray_icon_appears = false;
  host.tray().NotificationAreaRestarted();
  host.Settle();
  EXPECT_FALSE(host.tray().IconExists());
  EXPECT_TRUE(host.main().IsVisible());
  ASSERT_TRUE(host.main().RequestClose());
  EXPECT_TRUE(host.loop().quit_called());
}

TEST(HostTrayTest, ClosingTheMainWindowHidesItOnlyWhileTheIconExists) {
  PageHost with_icon;
  // No Settle() is needed after a close request: the handler that PageHost installs calls
  // HostState directly instead of posting an event.
  ASSERT_TRUE(with_icon.main().RequestClose());
  EXPECT_FALSE(with_icon.main().IsVisible());
  EXPECT_FALSE(with_icon.loop().quit_called());

  // PageHost applies tray_icon before it calls AddIcon(), so this host has been without an icon
  // from the start, unlike one that loses it later.
  PageHost without(testing::PageHostOptions{.tray_icon = false, .preferences = {}});
  ASSERT_TRUE(without.main().RequestClose());
  EXPECT_TRUE(without.loop().quit_called());
}

}  // namespace
}  // namespace zarn
