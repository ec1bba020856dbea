#include "host_core/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zarn {
namespace {

struct CommandLineCase {
  std::vector<std::string> args;
  LaunchMode mode;
  bool resume;
  std::optional<std::string> origin;
  std::uint32_t pid;
  std::string dir;
};

CommandLineCase App(std::vector<std::string> args, bool resume = false,
                    std::optional<std::string> origin = std::nullopt) {
  return {std::move(args), LaunchMode::kApp, resume, std::move(origin), 0, ""};
}
CommandLineCase Updater(std::vector<std::string> args, std::uint32_t pid, std::string dir) {
  return {std::move(args), LaunchMode::kUpdater, false, std::nullopt, pid, std::move(dir)};
}
CommandLineCase SilentExit(std::vector<std::string> args) {
  return {std::move(args), LaunchMode::kUpdaterInvalid, false, std::nullopt, 0, ""};
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ChoosesTheModeAndReadsTheFlags) {
  const CommandLineCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.mode, c.mode);
  EXPECT_EQ(line.resume, c.resume);
  EXPECT_EQ(line.origin, c.origin);
  EXPECT_EQ(line.handoff_pid, c.pid);
  EXPECT_EQ(line.install_dir, c.dir);
}

constexpr char kHandoff[] = "--zarn-update-handoff";

INSTANTIATE_TEST_SUITE_P(
    Updater, CommandLineTest,
    ::testing::Values(
        Updater({kHandoff, "1234", "/opt/zarn"}, 1234, "/opt/zarn"),
        Updater({kHandoff, "4294967295", "/opt/zarn"}, 4294967295u, "/opt/zarn"),
        Updater({kHandoff, "0042", "/opt/zarn"}, 42, "/opt/zarn"),
        // Every other shape of the flag exits silently.
        SilentExit({kHandoff}), SilentExit({kHandoff, "1234"}),
        SilentExit({kHandoff, "1234", "/opt/zarn", "x"}),
        SilentExit({kHandoff, "12a4", "/opt/zarn"}), SilentExit({kHandoff, "", "/opt/zarn"}),
        SilentExit({kHandoff, "-1", "/opt/zarn"}), SilentExit({kHandoff, "+1", "/opt/zarn"}),
        SilentExit({kHandoff, " 1", "/opt/zarn"}),
        SilentExit({kHandoff, "4294967296", "/opt/zarn"}),
        SilentExit({kHandoff, "1234", "relative/zarn"}), SilentExit({kHandoff, "1234", ""}),
        SilentExit({"--zarn-update-resume", kHandoff, "1234", "/opt/zarn"}),
        SilentExit({"1234", "/opt/zarn", kHandoff})));

INSTANTIATE_TEST_SUITE_P(
    App, CommandLineTest,
    ::testing::Values(App({}), App({"--zarn-update-resume"}, true),
                      App({"--other", "--zarn-update-resume", "x"}, true),
                      App({"--ZARN-UPDATE-RESUME"}),
                      App({"--origin", "https://a.example"}, false, "https://a.example"),
                      App({"--origin=https://a.example"}, false, "https://a.example"),
                      App({"--origin=https://a.example", "--origin", "https://b.example"}, false,
                          "https://b.example"),
                      App({"--origin"}, false, ""), App({"--origin="}, false, ""),
                      App({"--originx=https://a.example"}),
                      App({"--origin", "https://a.example", "--zarn-update-resume"}, true,
                          "https://a.example")));

}  // namespace
}  // namespace zarn
