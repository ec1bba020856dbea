#include "windows_app/host_main.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_host.h"

namespace zarn {
namespace {

using testing::FakeHost;

struct OriginChoiceCase {
  std::vector<std::string> args;
  std::optional<std::string> env;
  std::string used;
};

class ServiceOriginChoiceTest : public ::testing::TestWithParam<OriginChoiceCase> {};

TEST_P(ServiceOriginChoiceTest, FlagBeatsEnvironmentBeatsDefault) {
  const OriginChoiceCase& c = GetParam();
  FakeHost host;
  if (c.env.has_value()) {
    host.system.env["ZARN_ORIGIN"] = *c.env;
  }
  EXPECT_EQ(host.Run(c.args), 0);
  EXPECT_TRUE(host.Called("AddResourceFilter " + c.used + "/assets/"));
  EXPECT_TRUE(host.Called("Navigate " + c.used + "/s/default"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceOriginChoiceTest,
    ::testing::Values(OriginChoiceCase{{}, std::nullopt, "https://zarn.app"},
                      OriginChoiceCase{{}, "http://127.0.0.1:8750", "http://127.0.0.1:8750"},
                      OriginChoiceCase{{"--origin", "https://office.example"},
                                       "http://127.0.0.1:8750",
                                       "https://office.example"},
                      OriginChoiceCase{{"--origin=http://localhost:8750"},
                                       std::nullopt,
                                       "http://localhost:8750"}));

struct BadOriginCase {
  std::vector<std::string> args;
  std::optional<std::string> env;
  std::string value;
};

class DisallowedOriginTest : public ::testing::TestWithParam<BadOriginCase> {};

TEST_P(DisallowedOriginTest, ReportsItAndExitsWithCode2BeforeAnythingElse) {
  const BadOriginCase& c = GetParam();
  FakeHost host;
  if (c.env.has_value()) {
    host.system.env["ZARN_ORIGIN"] = *c.env;
  }
  EXPECT_EQ(host.Run(c.args), 2);
  EXPECT_EQ(host.calls(), std::vector<std::string>{"GetEnv ZARN_ORIGIN"});
  ASSERT_EQ(host.system.log.size(), 1u);
  const std::string expected_start =
      "zarn: the service origin setting \"" + c.value + "\" is not allowed: ";
  EXPECT_TRUE(host.system.log[0].starts_with(expected_start)) << host.system.log[0];
  EXPECT_GT(host.system.log[0].size(), expected_start.size());
  EXPECT_TRUE(host.system.fatal_messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisallowedOriginTest,
    ::testing::Values(
        BadOriginCase{{"--origin", "http://example.com"}, std::nullopt, "http://example.com"},
        BadOriginCase{{}, "https://zarn.app/", "https://zarn.app/"},
        BadOriginCase{{"--origin"}, "https://zarn.app", ""},
        // A bad flag is not rescued by a good environment value.
        BadOriginCase{{"--origin=ftp://zarn.app"}, "https://zarn.app", "ftp://zarn.app"}));

TEST(HostMainTest, UpdaterModeRunsTheUpdaterOnly) {
  FakeHost host;
  // Updater mode never fails loudly, so an origin setting cannot stop it.
  host.system.env["ZARN_ORIGIN"] = "ftp://bad";
  const std::vector<std::string> args = {"--zarn-update-handoff", "4242", "/opt/zarn"};
  EXPECT_EQ(host.Run(args), 0);
  EXPECT_EQ(host.calls(), std::vector<std::string>{"RunUpdaterMode"});
  EXPECT_EQ(host.updater.updater_mode_args, args);
}

TEST(HostMainTest, MalformedHandoffExitsSilently) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--zarn-update-handoff", "42"},
        std::vector<std::string>{"--zarn-update-handoff", "42", "/opt/zarn", "extra"},
        std::vector<std::string>{"--zarn-update-handoff", "pid", "/opt/zarn"}}) {
    FakeHost host;
    EXPECT_EQ(host.Run(args), 0);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(host.system.fatal_messages.empty());
  }
}

}  // namespace
}  // namespace zarn
