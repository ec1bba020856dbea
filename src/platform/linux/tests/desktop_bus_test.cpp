#include "platform/linux/desktop_bus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace zarn::linux_backend {
namespace {

// A power_supply directory: supply name -> {file -> content}.
using Supplies = std::map<std::string, std::map<std::string, std::string>>;

struct PowerCase {
  const char* what;
  Supplies supplies;
  std::optional<bool> on_battery;
};

class SysfsPowerTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(SysfsPowerTest, ReadsTheLineStatusFromThePowerSupplies) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("zarn-power-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  for (const auto& [name, files] : GetParam().supplies) {
    std::filesystem::create_directories(root / name);
    for (const auto& [file, content] : files) std::ofstream(root / name / file) << content << "\n";
  }
  EXPECT_EQ(SysfsOnBattery(root.string()), GetParam().on_battery) << GetParam().what;
  std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SysfsPowerTest,
    ::testing::Values(PowerCase{"no supply listed: a desktop on mains", {}, false},
                      PowerCase{"laptop on mains",
                                {{"AC", {{"type", "Mains"}, {"online", "1"}}},
                                 {"BAT0", {{"type", "Battery"}, {"status", "Charging"}}}},
                                false},
                      PowerCase{"laptop unplugged",
                                {{"AC", {{"type", "Mains"}, {"online", "0"}}},
                                 {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}},
                                true},
                      PowerCase{"two adapters, one online",
                                {{"AC0", {{"type", "Mains"}, {"online", "0"}}},
                                 {"AC1", {{"type", "Mains"}, {"online", "1"}}}},
                                false},
                      PowerCase{"battery without an adapter entry",
                                {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}},
                                true},
                      PowerCase{"a mouse's battery only says nothing of the line",
                                {{"hid-mouse", {{"type", "Battery"}, {"status", "Full"}}}},
                                false},
                      PowerCase{"USB supplies are not the line; no battery is mains",
                                {{"usb", {{"type", "USB"}, {"online", "0"}}}},
                                false}));

TEST(SysfsPowerTest, AMissingDirectoryIsUnknown) {
  EXPECT_EQ(SysfsOnBattery("/nonexistent/zarn/power_supply"), std::nullopt);
}

}  // namespace
}  // namespace zarn::linux_backend
