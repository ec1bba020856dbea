/*
 * Checks how the web view's link, navigation and popup rules decide, by feeding them URLs and
 * reading the results off a fake platform. Each case builds its own PolicyPorts, calls one policy
 * function, then compares the returned decision and the list of URLs handed to the fake system.
 * The two parameterised suites also check that nothing was posted to the event loop. Their tables
 * pair inputs with expected outcomes, so a rule change normally means editing rows, not test
 * bodies.
 */
#include "windows_app/web_policy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace zarn {
namespace {

// Has no trailing slash, so the tables can test what may follow the host: "/s/default" stays on
// the origin, while "x/" or ":8443/" does not.
constexpr char kOrigin[] = "https://zarn.app";

// A loop and a system from the fake back end, to see what the policies post
// and open.
struct PolicyPorts {
  // Members are initialised in declaration order, and the order matters: the platform comes first,
  // then CreateEventLoop runs for loop_holder, and only then does loop dereference
  // platform.loop(). Moving loop above loop_holder would ask for the loop before it was created.
  // Destruction runs in reverse, so the loop goes before the platform.
  PolicyPorts() : loop_holder(std::move(*platform.CreateEventLoop())) {}
  fake::FakePlatform platform;
  std::unique_ptr<EventLoop> loop_holder;
  fake::FakeEventLoop& loop = *platform.loop();
  fake::FakeSystem& system = platform.fake_system();
};

TEST(ExternalOpenerTest, OpensOnlyWebAndMailLinks) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://example.com/", true},        {"http://example.com/", true},
      {"mailto:someone@example.com", true},  {"HTTPS://example.com/", false},
      {"Mailto:someone@example.com", false}, {"ftp://example.com/", false},
      {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
      {"https:/example.com", false},         {" https://example.com/", false},
      {"zarn-asset://bundle/x.js", false},   {"", false}};
  for (const auto& [url, opens] : cases) {
    // Fresh ports for every URL keep an earlier opening out of the list compared below.
    PolicyPorts ports;
    RunExternalOpener(ports.system, url);
    EXPECT_EQ(ports.system.opened,
              opens ? std::vector<std::string>{url} : std::vector<std::string>{})
        << url;
  }
}

// The first three fields are the input and the last two the expected outcome: whether the web view
// continues, and whether the system is asked to open the URL.
struct NavigationCase {
  std::string url;
  bool user_initiated;
  bool is_redirect;
  bool proceeds;
  bool opens;
};

class NavigationPolicyTest : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationPolicyTest, KeepsTheWebViewOnTheOrigin) {
  const NavigationCase& c = GetParam();
  PolicyPorts ports;
  const bool proceeds = HandleNavigation(
      NavigationStart{
          .url = c.url, .user_initiated = c.user_initiated, .is_redirect = c.is_redirect},
      kOrigin, ports.system);
  EXPECT_EQ(proceeds, c.proceeds) << c.url;
  // The page reset waits for the new document; starting posts nothing.
  EXPECT_EQ(ports.loop.posted(), std::vector<std::string_view>{}) << c.url;
  // Comparing the whole list also proves that the URL was opened exactly once and unchanged.
  EXPECT_EQ(ports.system.opened,
            c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{})
      << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationPolicyTest,
    ::testing::Values(NavigationCase{"https://zarn.app/s/default", false, false, true, false},
                      NavigationCase{"https://zarn.app/s/other", true, false, true, false},
                      NavigationCase{"https://zarn.app", false, true, true, false},
                      NavigationCase{"about:blank", false, false, true, false},
                      NavigationCase{"about:blank#x", true, false, false, false},
                      // The origin followed by letters or a port is another site.
                      NavigationCase{"https://zarn.appx/", true, false, false, true},
                      NavigationCase{"https://zarn.app:8443/", true, false, false, true},
                      NavigationCase{"https://other.example/", true, false, false, true},
                      NavigationCase{"https://other.example/", true, true, false, false},
                      NavigationCase{"https://other.example/", false, false, false, false},
                      NavigationCase{"http://other.example/", true, false, false, true},
                      NavigationCase{"mailto:someone@example.com", true, false, false, true},
                      NavigationCase{"ftp://files.example/x", true, false, false, false},
                      NavigationCase{"HTTPS://other.example/", true, false, false, false},
                      NavigationCase{"javascript:alert(1)", true, false, false, false}));

// separate_mini_view is a setting passed beside the request, not part of it; decision and opens
// are the expected results.
struct NewWindowCase {
  std::string url;
  bool user_initiated;
  bool separate_mini_view;
  NewWindowDecision decision;
  bool opens;
};

class NewWindowPolicyTest : public ::testing::TestWithParam<NewWindowCase> {};

TEST_P(NewWindowPolicyTest, OpensOnlyOriginPopupsAndTheMiniView) {
  const NewWindowCase& c = GetParam();
  PolicyPorts ports;
  // The decision and the opening are checked separately because kHandled covers both a popup
  // dropped silently and one sent to the system browser.
  const NewWindowDecision decision =
      HandleNewWindow(NewWindowRequest{.url = c.url, .user_initiated = c.user_initiated}, kOrigin,
                      c.separate_mini_view, ports.system);
  EXPECT_EQ(decision, c.decision) << c.url;
  EXPECT_EQ(ports.system.opened,
            c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{})
      << c.url;
  EXPECT_TRUE(ports.loop.posted().empty());
}

using D = NewWindowDecision;

INSTANTIATE_TEST_SUITE_P(
    Cases, NewWindowPolicyTest,
    ::testing::Values(
        // The page's popup for mini mode, with or without a gesture.
        NewWindowCase{"about:blank", false, true, D::kAdoptSeparateMini, false},
        NewWindowCase{"about:blank", true, true, D::kAdoptSeparateMini, false},
        NewWindowCase{"about:blank", true, false, D::kHandled, false},
        NewWindowCase{"https://zarn.app/popout", true, true, D::kLeaveToRuntime, false},
        NewWindowCase{"https://zarn.app/popout", false, false, D::kHandled, false},
        NewWindowCase{"blob:https://zarn.app/123e4567-e89b", true, false, D::kLeaveToRuntime,
                      false},
        NewWindowCase{"blob:https://zarn.app/123e4567-e89b", false, false, D::kHandled, false},
        NewWindowCase{"blob:https://zarn.app.evil.example/x", true, false, D::kHandled, false},
        NewWindowCase{"blob:https://other.example/x", true, false, D::kHandled, false},
        // Another site from a click: the system browser, and no popup.
        NewWindowCase{"https://other.example/", true, false, D::kHandled, true},
        NewWindowCase{"https://other.example/", false, false, D::kHandled, false},
        NewWindowCase{"https://zarn.app:8443/", true, false, D::kHandled, true},
        NewWindowCase{"http://other.example/", true, false, D::kHandled, true},
        NewWindowCase{"mailto:someone@example.com", true, false, D::kHandled, true},
        NewWindowCase{"ftp://files.example/x", true, false, D::kHandled, false}));

}  // namespace
}  // namespace zarn
