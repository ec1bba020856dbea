#include "windows_app/activity_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

TEST(ActivityCatalogTest, HasTheTwentyThreeIdsInOrder) {
  const std::vector<std::string_view> expected = {
      "vscode",  "browser", "terminal",   "spotify",  "github-desktop", "chatgpt",
      "claude",  "steam",   "cursor",     "telegram", "blender",        "photoshop",
      "word",    "excel",   "obs-studio", "dota2",    "figma",          "slack",
      "discord", "notion",  "obsidian",   "zoom",     "teams"};
  std::vector<std::string_view> ids;
  for (const ActivityEntry& entry : ActivityCatalog()) ids.push_back(entry.id);
  EXPECT_EQ(ids, expected);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ActivityFromId(expected[i]), Activity{static_cast<std::uint8_t>(i)});
  }
  EXPECT_FALSE(ActivityFromId("Browser").has_value());
}

struct ExecutableCase {
  std::string image_path;
  std::optional<std::string_view> id;
};

class ExecutableLookupTest : public ::testing::TestWithParam<ExecutableCase> {};

TEST_P(ExecutableLookupTest, MapsImageNamesToActivities) {
  const std::optional<Activity> activity =
      ActivityForExecutable(ExecutableName(GetParam().image_path));
  ASSERT_EQ(activity.has_value(), GetParam().id.has_value()) << GetParam().image_path;
  if (activity.has_value()) {
    EXPECT_EQ(ActivityIdOf(*activity), *GetParam().id);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExecutableLookupTest,
    ::testing::Values(
        ExecutableCase{R"(C:\Program Files\Microsoft Office\root\Office16\WINWORD.EXE)", "word"},
        ExecutableCase{R"(C:\Program Files\Google\Chrome\Application\chrome.exe)", "browser"},
        ExecutableCase{"msedge.exe", "browser"},
        ExecutableCase{R"(C:\Users\u\AppData\Local\Programs\Microsoft VS Code\Code.exe)", "vscode"},
        ExecutableCase{
            R"(C:\Users\u\AppData\Local\Programs\Microsoft VS Code Insiders\Code - Insiders.exe)",
            std::nullopt},
        ExecutableCase{R"(C:\Windows\System32\notepad.exe)", std::nullopt},
        ExecutableCase{R"(C:\Program Files\obs-studio\bin\64bit\obs64.exe)", "obs-studio"},
        ExecutableCase{R"(C:\x\ms-teams.exe)", "teams"},
        ExecutableCase{R"(C:\x\chrome.exe.bak)", std::nullopt},
        ExecutableCase{R"(C:\x\)", std::nullopt},
        // The Linux names of the same applications.
        ExecutableCase{"/usr/share/code/code", "vscode"},
        ExecutableCase{"/usr/lib/firefox-esr/firefox-esr", "browser"},
        ExecutableCase{"/usr/libexec/gnome-terminal-server", "terminal"},
        ExecutableCase{"/opt/Telegram/Telegram", "telegram"},
        ExecutableCase{"/usr/bin/code-insiders", std::nullopt},
        ExecutableCase{"/usr/bin/python3", std::nullopt}));

TEST(ExcludedWindowClassTest, OnlyTheShellClassesAreExcluded) {
  for (const char* name :
       {"#32768", "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "NotifyIconOverflowWindow"}) {
    EXPECT_TRUE(IsExcludedWindowClass(name)) << name;
  }
  for (const char* name : {"shell_traywnd", "Chrome_WidgetWin_1", "", "#32770"}) {
    EXPECT_FALSE(IsExcludedWindowClass(name)) << name;
  }
}

}  // namespace
}  // namespace zarn
