#include "windows_app/bridge_codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zarn {
namespace {

Activity Id(std::string_view id) { return *ActivityFromId(id); }

struct CommandCase {
  std::string text;
  std::optional<Command> expected;  // nullopt: rejected
};

class CommandDecodingTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandDecodingTest, DecodesStrictlyOrRejects) {
  const CommandCase& c = GetParam();
  EXPECT_EQ(DecodeCommand(c.text), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, CommandDecodingTest,
    ::testing::Values(
        CommandCase{R"({"cmd":"hello"})", Hello{}},
        CommandCase{R"({"cmd":"mini","manual":true})", Mini{.manual = true, .separate = false}},
        CommandCase{R"({"manual":false,"separate":true,"cmd":"mini"})",
                    Mini{.manual = false, .separate = true}},
        CommandCase{R"({"cmd":"dragMini"})", DragMini{}},
        CommandCase{R"({"returning":true,"cmd":"closeMini"})", CloseMini{.returning = true}},
        CommandCase{R"({"cmd":"observe","apps":["vscode","word"]})",
                    Observe{.apps = {Id("vscode"), Id("word")}}},
        CommandCase{R"({"cmd":"observe","apps":[]})", Observe{}},
        CommandCase{R"({"cmd":"watchFocus","enabled":false})", WatchFocus{.enabled = false}},
        CommandCase{R"({"cmd":"sampleFocus"})", SampleFocus{}},
        CommandCase{R"({"cmd":"gpu","enabled":true})", Gpu{.enabled = true}},
        CommandCase{R"({"cmd":"updates","enabled":true})", Updates{.enabled = true}},
        CommandCase{R"({"cmd":"checkUpdate"})", CheckUpdate{}},
        CommandCase{R"({"cmd":"applyUpdate"})", ApplyUpdate{}},
        CommandCase{R"({"cmd":"openProvider","url":"https://github.com/login/oauth/authorize"})",
                    OpenProvider{.url = "https://github.com/login/oauth/authorize"}},
        // Whitespace around and inside, escapes in keys and values.
        CommandCase{" \t\r\n{ \"cmd\" : \"hello\" } \n\t ", Hello{}},
        CommandCase{R"({"c\u006dd":"gpu","enabled":false})", Gpu{.enabled = false}},
        CommandCase{R"({"cmd":"observe","apps":["\u0073lack"]})", Observe{.apps = {Id("slack")}}}));

INSTANTIATE_TEST_SUITE_P(
    Rejected, CommandDecodingTest,
    ::testing::Values(
        // The tag: missing, unknown, wrong case, wrong type, twice.
        CommandCase{R"({})", std::nullopt}, CommandCase{R"({"manual":true})", std::nullopt},
        CommandCase{R"({"cmd":"Hello"})", std::nullopt},
        CommandCase{R"({"cmd":"bye"})", std::nullopt}, CommandCase{R"({"cmd":1})", std::nullopt},
        CommandCase{R"({"cmd":null})", std::nullopt},
        CommandCase{R"({"cmd":"hello","cmd":"hello"})", std::nullopt},
        CommandCase{R"({"cmd":"hello","cmd":"sampleFocus"})", std::nullopt},
        // Required fields and fields of another variant.
        CommandCase{R"({"cmd":"mini"})", std::nullopt},
        CommandCase{R"({"cmd":"mini","separate":true})", std::nullopt},
        CommandCase{R"({"cmd":"closeMini"})", std::nullopt},
        CommandCase{R"({"cmd":"hello","enabled":true})", std::nullopt},
        CommandCase{R"({"cmd":"gpu","enabled":true,"x":1})", std::nullopt},
        CommandCase{R"({"x":1,"cmd":"gpu","enabled":true})", std::nullopt},
        CommandCase{R"({"cmd":"gpu","manual":true})", std::nullopt},
        CommandCase{R"({"cmd":"openProvider"})", std::nullopt},
        // Duplicates and types.
        CommandCase{R"({"cmd":"gpu","enabled":true,"enabled":true})", std::nullopt},
        CommandCase{R"({"cmd":"mini","manual":true,"manual":false})", std::nullopt},
        CommandCase{R"({"cmd":"gpu","enabled":1})", std::nullopt},
        CommandCase{R"({"cmd":"gpu","enabled":"true"})", std::nullopt},
        CommandCase{R"({"cmd":"gpu","enabled":null})", std::nullopt},
        CommandCase{R"({"cmd":"openProvider","url":1})", std::nullopt},
        CommandCase{R"({"cmd":"observe","apps":"vscode"})", std::nullopt},
        CommandCase{R"({"cmd":"observe","apps":[["vscode"]]})", std::nullopt},
        CommandCase{R"({"cmd":"observe","apps":[1]})", std::nullopt},
        // One id outside the catalogue rejects the whole message.
        CommandCase{R"({"cmd":"observe","apps":["vscode","notepad"]})", std::nullopt},
        CommandCase{R"({"cmd":"observe","apps":["VSCode"]})", std::nullopt},
        // Trailing data and malformed JSON.
        CommandCase{R"({"cmd":"hello"}x)", std::nullopt},
        CommandCase{R"({"cmd":"hello"}{})", std::nullopt},
        CommandCase{"{\"cmd\":\"hello\"}\f", std::nullopt},
        CommandCase{R"({"cmd":"hello",})", std::nullopt},
        CommandCase{R"({"cmd":"hello")", std::nullopt}, CommandCase{R"(["hello"])", std::nullopt},
        CommandCase{R"("hello")", std::nullopt}, CommandCase{"", std::nullopt},
        CommandCase{"{\"cmd\":\"hel\xff\"}", std::nullopt}));

TEST(CommandDecodingTest, TwentyFourValidIdsDecode) {
  // The decoder takes any number; the host ignores more than 23.
  std::string text = R"({"cmd":"observe","apps":[)";
  for (int i = 0; i < 24; ++i) text += std::string(i > 0 ? "," : "") + "\"zoom\"";
  text += "]}";
  const std::optional<Command> command = DecodeCommand(text);
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(std::get<Observe>(*command).apps.size(), 24u);
}

TEST(CommandDecodingTest, EveryVariantEncodesToTextThatDecodesBack) {
  const std::vector<Command> commands = {
      Hello{},
      Mini{.manual = true, .separate = true},
      DragMini{},
      CloseMini{.returning = false},
      Observe{.apps = {Id("teams"), Id("browser")}},
      WatchFocus{.enabled = true},
      SampleFocus{},
      Gpu{.enabled = false},
      Updates{.enabled = true},
      CheckUpdate{},
      ApplyUpdate{},
      OpenProvider{.url = "https://accounts.spotify.com/authorize?a=\"b\"\\"}};
  for (const Command& command : commands) {
    EXPECT_EQ(DecodeCommand(EncodeCommand(command)), command) << EncodeCommand(command);
  }
}

struct TrayCase {
  std::string text;
  std::optional<TrayState> expected;
};

class TrayStateDecodingTest : public ::testing::TestWithParam<TrayCase> {};

TEST_P(TrayStateDecodingTest, DecodesStrictlyOrRejects) {
  EXPECT_EQ(DecodeTrayState(GetParam().text), GetParam().expected) << GetParam().text;
}

constexpr TrayState kMixed{.ready = true,
                           .available = false,
                           .mic_on = true,
                           .cam_on = false,
                           .need_consent = false,
                           .mic_enabled = true,
                           .cam_enabled = false,
                           .russian = false};

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayStateDecodingTest,
    ::testing::Values(
        TrayCase{
            R"({"ready":true,"available":false,"micOn":true,"camOn":false,"needConsent":false,)"
            R"("micEnabled":true,"camEnabled":false,"russian":false})",
            kMixed},
        // Any key order; the array form in the fixed order.
        TrayCase{R"({"russian":false,"camEnabled":false,"micEnabled":true,"needConsent":false,)"
                 R"("camOn":false,"micOn":true,"available":false,"ready":true})",
                 kMixed},
        TrayCase{" [true,false,true,false,false,true,false,false] ", kMixed},
        // One key missing, a ninth key, a key twice, a wrong type.
        TrayCase{
            R"({"ready":true,"available":false,"micOn":true,"camOn":false,"needConsent":false,)"
            R"("micEnabled":true,"camEnabled":false})",
            std::nullopt},
        TrayCase{
            R"({"ready":true,"available":false,"micOn":true,"camOn":false,"needConsent":false,)"
            R"("micEnabled":true,"camEnabled":false,"russian":false,"extra":true})",
            std::nullopt},
        TrayCase{R"({"ready":true,"ready":true,"available":false,"micOn":true,"camOn":false,)"
                 R"("needConsent":false,"micEnabled":true,"camEnabled":false,"russian":false})",
                 std::nullopt},
        TrayCase{R"({"ready":1,"available":false,"micOn":true,"camOn":false,"needConsent":false,)"
                 R"("micEnabled":true,"camEnabled":false,"russian":false})",
                 std::nullopt},
        TrayCase{R"({"cmd":"hello"})", std::nullopt},
        // Arrays of the wrong length or type, trailing data.
        TrayCase{"[true,false,true,false,false,true,false]", std::nullopt},
        TrayCase{"[true,false,true,false,false,true,false,false,true]", std::nullopt},
        TrayCase{"[true,false,true,false,false,true,false,0]", std::nullopt},
        TrayCase{"[true,false,true,false,false,true,false,false] x", std::nullopt},
        TrayCase{"[]", std::nullopt}, TrayCase{"true", std::nullopt}));

TEST(TrayStateEncodingTest, EncodesToTextThatDecodesBack) {
  EXPECT_EQ(DecodeTrayState(EncodeTrayState(kMixed)), kMixed);
  EXPECT_EQ(DecodeTrayState(EncodeTrayState(TrayState{})), TrayState{});
}

TEST(JsonStringLiteralTest, EscapesWhatJsonAndScriptsNeed) {
  EXPECT_EQ(JsonStringLiteral("0.2.7"), "\"0.2.7\"");
  EXPECT_EQ(JsonStringLiteral("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
  EXPECT_EQ(JsonStringLiteral("\xE2\x80\xA8\xE2\x80\xA9"), "\"\\u2028\\u2029\"");
  EXPECT_EQ(JsonStringLiteral("Привет"), "\"Привет\"");
  // Invalid UTF-8 never reaches a script.
  EXPECT_EQ(JsonStringLiteral("a\xFF\xC3"), "\"a\xEF\xBF\xBD\xEF\xBF\xBD\"");
  EXPECT_EQ(JsonStringLiteral("</script>"), "\"</script>\"");
}

}  // namespace
}  // namespace zarn
