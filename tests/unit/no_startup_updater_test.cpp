/*
 * Runs HostMain with an updater that has nothing to install. Without arguments the host starts as
 * usual; with the handoff argument it logs one line and returns 0.
 */
#include "platform/fake/no_startup_updater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "windows_app/host_main.h"

namespace zarn {
namespace {

TEST(NoStartupUpdaterTest, AppModeStartsWithNothingToInstall) {
  fake::FakePlatform platform;
  fake::NoStartupUpdater updater(platform.system());
  EXPECT_EQ(HostMain({}, platform, updater), 0);
  EXPECT_TRUE(platform.journal().Has("Show main"));
  EXPECT_TRUE(platform.fake_system().fatal_messages.empty());
}

TEST(NoStartupUpdaterTest, UpdaterModeSaysItDoesNothingAndExitsZero) {
  fake::FakePlatform platform;
  fake::NoStartupUpdater updater(platform.system());
  EXPECT_EQ(HostMain({"--zarn-update-handoff", "42", "/opt/zarn"}, platform, updater), 0);
  // The exit code is 0 in both modes, so the empty call list is what shows that no window was
  // shown here.
  EXPECT_TRUE(platform.calls().empty());
  const std::vector<std::string>& log = platform.fake_system().log;
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "zarn: updater mode does nothing with the test updater that never updates"),
            log.end());
}

}  // namespace
}  // namespace zarn
