/*
 * Checks AcceptMiniRequest, which decides whether a request to open the mini window is accepted,
 * against a table of cases. Cases start from Away(), an automatic request that passes, and With()
 * changes just the fields in question, so a refusal can be traced to that change. In the table a
 * manual request gets past the foreground and activation conditions, but not past a mini window
 * that is already open or a locked session.
 */
#include "windows_app/mini_rules.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

// The handles only need to differ from each other and from 0, which the cases use for nothing in
// front.
constexpr NativeWindow kMain = 0x10;
constexpr NativeWindow kMini = 0x20;
constexpr NativeWindow kOther = 0x30;
constexpr NativeWindow kMainDialog = 0x11;  // owned by the main window

// Another application in front, the user has been in the main window, the
// host saw the other application: an automatic request that is accepted.
MiniRequest Away() {
  // Every condition for an automatic request holds here. If a new field is added to the request,
  // give it a passing value in this place, or the refusal cases no longer show which field caused
  // the refusal.
  return MiniRequest{.manual = false,
                     .foreground = kOther,
                     .root_owner = kOther,
                     .main_window = kMain,
                     .mini_window = kMini,
                     .mini_open = false,
                     .session_locked = false,
                     .main_window_activated = true,
                     .foreground_flag = false};
}

// The text in what is printed when a case fails, as the cases have no names of their own.
struct MiniCase {
  const char* what;
  MiniRequest request;
  bool accepted;
};

class MiniOpenRuleTest : public ::testing::TestWithParam<MiniCase> {};

TEST_P(MiniOpenRuleTest, AcceptsOnlyTheAllowedRequests) {
  EXPECT_EQ(AcceptMiniRequest(GetParam().request), GetParam().accepted) << GetParam().what;
}

// Takes the request by value, so the change touches a copy. The change is a plain function
// pointer, which a lambda converts to only if it captures nothing.
MiniRequest With(MiniRequest r, void (*change)(MiniRequest&)) {
  change(r);
  return r;
}

// The foreground flag has three states: false lets an automatic request through, while true and
// unset both refuse it. An unknown foreground therefore counts against the request.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniOpenRuleTest,
    ::testing::Values(
        MiniCase{"automatic, away", Away(), true},
        MiniCase{"manual, away", With(Away(), [](MiniRequest& r) { r.manual = true; }), true},
        MiniCase{"automatic, main window not activated since",
                 With(Away(), [](MiniRequest& r) { r.main_window_activated = false; }), false},
        MiniCase{"manual, main window not activated since",
                 With(Away(),
                      [](MiniRequest& r) {
                        // The previous case has the same missing activation without manual and is
                        // refused, so the pair shows that activation matters to automatic requests
                        // only.
                        r.manual = true;
                        r.main_window_activated = false;
                      }),
                 true},
        MiniCase{"automatic, foreground unknown",
                 With(Away(), [](MiniRequest& r) { r.foreground_flag.reset(); }), false},
        MiniCase{"automatic, foreground flag true",
                 With(Away(), [](MiniRequest& r) { r.foreground_flag = true; }), false},
        MiniCase{"already open",
                 With(Away(),
                      [](MiniRequest& r) {
                        // Manual is set because such a request passes nearly everything else; the
                        // refusal can then only come from the open mini window. The locked case
                        // below works the same way.
                        r.manual = true;
                        r.mini_open = true;
                      }),
                 false},
        MiniCase{"locked",
                 With(Away(),
                      [](MiniRequest& r) {
                        r.manual = true;
                        r.session_locked = true;
                      }),
                 false},
        MiniCase{"manual, main window in front",
                 With(Away(),
                      [](MiniRequest& r) {
                        r.manual = true;
                        // A main window is its own root owner, so both fields change together.
                        r.foreground = r.root_owner = kMain;
                      }),
                 true},
        MiniCase{"automatic, main window in front",
                 With(Away(), [](MiniRequest& r) { r.foreground = r.root_owner = kMain; }), false},
        MiniCase{"automatic, a dialog of the main window in front",
                 With(Away(),
                      [](MiniRequest& r) {
                        // The dialog's handle 0x11 matches neither the main window (0x10) nor the
                        // mini window (0x20). Only the root owner, 0x10, reveals that the user is
                        // still in the main window, so comparing the foreground handle alone would
                        // accept this request.
                        r.foreground = kMainDialog;
                        r.root_owner = kMain;
                      }),
                 false},
        MiniCase{"automatic, the mini window in front",
                 With(Away(), [](MiniRequest& r) { r.foreground = r.root_owner = kMini; }), false},
        MiniCase{"manual, nothing in front",
                 With(Away(),
                      [](MiniRequest& r) {
                        r.manual = true;
                        // With 0 in both fields the manual request passes, while the automatic one
                        // below is refused although its flag still says false.
                        r.foreground = r.root_owner = 0;
                      }),
                 true},
        MiniCase{"automatic, nothing in front",
                 With(Away(), [](MiniRequest& r) { r.foreground = r.root_owner = 0; }), false},
        MiniCase{"manual, main window in front but locked",
                 With(Away(),
                      [](MiniRequest& r) {
                        r.manual = true;
                        r.foreground = r.root_owner = kMain;
                        // The same request without the lock is accepted above, so the lock
                        // outweighs manual.
                        r.session_locked = true;
                      }),
                 false}));

}  // namespace
}  // namespace zarn
