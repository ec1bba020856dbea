#include "windows_app/bridge.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"

namespace zarn {
namespace {

constexpr char kOrigin[] = "https://zarn.app";
constexpr char kPage[] = "https://zarn.app/s/default";

std::string Padded(std::string json, std::size_t size) {
  json.resize(size, ' ');
  return json;
}

struct IntakeCase {
  WebMessage message;
  std::optional<std::string_view> posted;  // the event's name; nullopt: ignored
};

class WebMessageIntakeTest : public ::testing::TestWithParam<IntakeCase> {};

TEST_P(WebMessageIntakeTest, PostsOnlyWhatTheTopDocumentOfTheOriginSent) {
  const IntakeCase& c = GetParam();
  const std::optional<HostEvent> event = TakeWebMessage(c.message, kOrigin);
  ASSERT_EQ(event.has_value(), c.posted.has_value());
  if (event.has_value()) {
    EXPECT_EQ(EventName(*event), *c.posted);
    const auto* command = std::get_if<PageCommand>(&*event);
    const auto* tray = std::get_if<PageTrayState>(&*event);
    EXPECT_EQ(command != nullptr ? command->text
              : tray != nullptr  ? tray->text
                                 : "",
              c.message.text);
  }
}

const std::string kTray = "[true,true,false,false,false,true,true,false]";

INSTANTIATE_TEST_SUITE_P(
    Cases, WebMessageIntakeTest,
    ::testing::Values(
        IntakeCase{{R"({"cmd":"hello"})", kPage, true}, PageCommand::kName},
        IntakeCase{{kTray, kPage, true}, PageTrayState::kName},
        IntakeCase{{R"({"cmd":"hello"})", kOrigin, true}, PageCommand::kName},
        // Exactly the limit is taken; one byte more is not, valid or not.
        IntakeCase{{Padded(R"({"cmd":"hello"})", 4096), kPage, true}, PageCommand::kName},
        IntakeCase{{Padded(R"({"cmd":"hello"})", 4097), kPage, true}, std::nullopt},
        // Senders other than the origin's top document.
        IntakeCase{{R"({"cmd":"hello"})", "https://evil.example/s/default", true}, std::nullopt},
        IntakeCase{{R"({"cmd":"hello"})", "https://zarn.app.evil.example/", true}, std::nullopt},
        IntakeCase{{R"({"cmd":"hello"})", "https://zarn.app:8443/", true}, std::nullopt},
        IntakeCase{{R"({"cmd":"hello"})", "about:blank", true}, std::nullopt},
        IntakeCase{{R"({"cmd":"hello"})", "", true}, std::nullopt},
        IntakeCase{{R"({"cmd":"hello"})", "https://other.example/frame", false}, std::nullopt},
        IntakeCase{{R"({"cmd":"hello"})", "https://zarn.app/frame", false}, std::nullopt},
        // Neither a Command nor a TrayState.
        IntakeCase{{R"({"cmd":"hello","x":1})", kPage, true}, std::nullopt},
        IntakeCase{{"[true]", kPage, true}, std::nullopt},
        IntakeCase{{"hello", kPage, true}, std::nullopt}));

TEST(EventScriptTest, DispatchesACustomEventWithTheJsonAsDetail) {
  EXPECT_EQ(
      EventScript(kPowerEvent, R"({"battery":null})"),
      "window.dispatchEvent(new CustomEvent('zarn:desktop-power',{detail:{\"battery\":null}}))");
  EXPECT_EQ(ActionScript(kMicAction),
            "window.dispatchEvent(new CustomEvent('zarn:desktop-action',{detail:'mic'}))");
}

struct SourceCase {
  std::optional<std::string> source;
  bool runs;
};

class OriginDocumentTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(OriginDocumentTest, RunsScriptsOnlyInDocumentsOfTheOrigin) {
  fake::FakePlatform platform;
  fake::FakeWebView view(platform, platform.journal(), WebViewOptions{});
  view.source = GetParam().source;
  EXPECT_EQ(RunOnOriginDocument(view, kOrigin, "x()"), GetParam().runs);
  EXPECT_EQ(view.scripts().size(), GetParam().runs ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OriginDocumentTest,
                         ::testing::Values(SourceCase{std::string(kPage), true},
                                           SourceCase{std::string(kOrigin), true},
                                           SourceCase{std::string("https://zarn.apps/"), false},
                                           SourceCase{std::string("about:blank"), false},
                                           SourceCase{std::nullopt, false}));

}  // namespace
}  // namespace zarn
