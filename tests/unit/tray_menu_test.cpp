/*
 * Checks the two halves of the tray menu: BuildTrayMenu turns a TrayState into five items with
 * texts and enabled flags, and DecideTrayChoice turns a chosen item id into an effect. The ids 1
 * to 5 link the two. Since the state can change while a menu is open, the choice is judged by the
 * state passed in at that moment, not by what the menu showed.
 */
#include "windows_app/tray_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

struct MenuCase {
  // Names the case in failure messages, where the state itself would be hard to read.
  const char* what;
  TrayState state;
  std::vector<std::pair<std::string, bool>> rows;  // text, enabled; items 1 to 5
};

class TrayMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(TrayMenuTest, ShowsTheTextsAndEnablesOfTheState) {
  const TrayMenu menu = BuildTrayMenu(GetParam().state);
  // Has to be an ASSERT: the loop uses the same index for rows, which holds five entries per case.
  ASSERT_EQ(menu.items.size(), 5u);
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const TrayMenuItem& item = menu.items[i];
    // Ids follow position, starting at 1, which leaves 0 free for a menu closed without a choice.
    EXPECT_EQ(item.id, static_cast<int>(i) + 1);
    EXPECT_EQ(item.text, GetParam().rows[i].first) << GetParam().what << " item " << i + 1;
    EXPECT_EQ(item.enabled, GetParam().rows[i].second) << GetParam().what << " item " << i + 1;
    // One separator, before "exit".
    EXPECT_EQ(item.separator_before, item.id == kExitItem);
  }
}

// The eight flags are positional and all of type bool, so swapping two compiles without a warning.
// The field names below give their order.
TrayState State(bool ready, bool available, bool mic_on, bool cam_on, bool need_consent,
                bool mic_enabled, bool cam_enabled, bool russian) {
  return TrayState{.ready = ready,
                   .available = available,
                   .mic_on = mic_on,
                   .cam_on = cam_on,
                   .need_consent = need_consent,
                   .mic_enabled = mic_enabled,
                   .cam_enabled = cam_enabled,
                   .russian = russian};
}

// A default TrayState gives the Russian texts. The presence row names the action, not the current
// state, and is enabled by ready. The microphone and camera rows follow their own enabled flags,
// so the camera can be chosen even when ready is false. While consent is needed, both devices are
// shown as off even if their flags say on: mic_on with need_consent gives "Unmute microphone".
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayMenuTest,
    ::testing::Values(MenuCase{"initial (Russian, nothing ready)",
                               TrayState{},
                               {{"Открыть окно", true},
                                {"В сети", false},
                                {"Включить микрофон", false},
                                {"Включить камеру", false},
                                {"Выйти", true}}},
                      MenuCase{"English, available, live",
                               State(true, true, true, true, false, true, true, false),
                               {{"Open window", true},
                                {"Set away", true},
                                {"Mute microphone", true},
                                {"Turn camera off", true},
                                {"Exit Zarn", true}}},
                      MenuCase{"English, away, off",
                               State(true, false, false, false, false, true, true, false),
                               {{"Open window", true},
                                {"Set available", true},
                                {"Unmute microphone", true},
                                {"Turn camera on", true},
                                {"Exit Zarn", true}}},
                      MenuCase{"English, consent needed while on",
                               State(true, true, true, true, true, true, false, false),
                               {{"Open window", true},
                                {"Set away", true},
                                {"Unmute microphone", true},
                                {"Turn camera on", false},
                                {"Exit Zarn", true}}},
                      MenuCase{"Russian, available, live",
                               State(true, true, true, true, false, true, true, true),
                               {{"Открыть окно", true},
                                {"Отошёл", true},
                                {"Выключить микрофон", true},
                                {"Выключить камеру", true},
                                {"Выйти", true}}},
                      MenuCase{"Russian, not ready, consent needed",
                               State(false, true, true, true, true, false, true, true),
                               {{"Открыть окно", true},
                                {"Отошёл", false},
                                {"Включить микрофон", false},
                                {"Включить камеру", true},
                                {"Выйти", true}}}));

struct ChoiceCase {
  const char* what;
  int id;
  TrayState state;
  // An effect, and whether the main window has to be shown before it is carried out.
  TrayChoice expected;
};

class TrayChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TrayChoiceTest, ActsOnTheStateAtTheTimeOfChoosing) {
  EXPECT_EQ(DecideTrayChoice(GetParam().id, GetParam().state), GetParam().expected)
      << GetParam().what;
}

using Effect = TrayChoice::Effect;
// Ready, available, both devices on and enabled, no consent needed, in English.
const TrayState kAll = State(true, true, true, true, false, true, true, false);
// Differs from kAll in need_consent alone, so the changed flag in the expected choice can be
// traced to it.
const TrayState kConsent = State(true, true, true, true, true, true, true, false);

// A disabled device gives kNothing without showing the window, even though consent is needed in
// those cases: the enabled flag is decisive. Opening the window and exiting work in the default
// state, where nothing is ready. Ids outside 1 to 5, here 0 and 6, do nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayChoiceTest,
    ::testing::Values(
        ChoiceCase{"open window", 1, TrayState{}, {Effect::kRestoreMain, false}},
        ChoiceCase{"presence", 2, kAll, {Effect::kPresence, false}},
        ChoiceCase{
            "stale presence after ready went false", 2, TrayState{}, {Effect::kNothing, false}},
        ChoiceCase{"mic", 3, kAll, {Effect::kMic, false}},
        ChoiceCase{"mic with consent shows the window first", 3, kConsent, {Effect::kMic, true}},
        ChoiceCase{"cam with consent shows the window first", 4, kConsent, {Effect::kCam, true}},
        ChoiceCase{"mic disabled",
                   3,
                   State(true, true, true, true, true, false, true, false),
                   {Effect::kNothing, false}},
        ChoiceCase{"cam disabled",
                   4,
                   State(true, true, true, true, true, true, false, false),
                   {Effect::kNothing, false}},
        ChoiceCase{"exit", 5, TrayState{}, {Effect::kExit, false}},
        ChoiceCase{"dismissed", 0, kAll, {Effect::kNothing, false}},
        ChoiceCase{"unknown id", 6, kAll, {Effect::kNothing, false}}));

}  // namespace
}  // namespace zarn
