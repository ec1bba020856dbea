/*
 * Maps running programs to a fixed catalogue of activities and back to their text ids. An Activity
 * is just a position in kCatalog, so every lookup comes down to a linear search of that table. For
 * a running program, the caller cuts the path down with ExecutableName and passes the result to
 * ActivityForExecutable, which ignores ASCII case. Window classes are checked against a separate
 * list. All tables are compile-time constants, so the views handed out from them stay valid and no
 * locking is needed.
 */
#include "windows_app/activity_catalog.h"

#include <algorithm>
#include <string>

#include "host_core/ascii.h"

namespace zarn {
namespace {

using Names = std::string_view;

// Linux names are what /proc/<pid>/exe ends in for the usual packages (deb,
// rpm, tarball); applications without a Linux build have none.
constexpr Names kVscodeWin[] = {"code.exe"};
// Entries in these lists must be lower case and without a directory, since they are compared with
// a lowered file name; an entry such as "Code" would never match.
constexpr Names kVscodeLinux[] = {"code", "code-oss", "codium"};
// Different programs may share one activity: any of these four counts as "browser".
constexpr Names kBrowserWin[] = {"brave.exe", "chrome.exe", "msedge.exe", "firefox.exe"};
constexpr Names kBrowserLinux[] = {"brave",   "chrome",      "chromium",   "msedge",
                                   "firefox", "firefox-bin", "firefox-esr"};
constexpr Names kTerminalWin[] = {"wezterm-gui.exe", "windowsterminal.exe"};
constexpr Names kTerminalLinux[] = {"wezterm-gui",
                                    "gnome-terminal-server",
                                    "kgx",
                                    "konsole",
                                    "xfce4-terminal",
                                    "alacritty",
                                    "kitty",
                                    "tilix",
                                    "xterm"};
constexpr Names kSpotifyWin[] = {"spotify.exe"};
constexpr Names kSpotifyLinux[] = {"spotify"};
constexpr Names kGithubDesktopWin[] = {"githubdesktop.exe"};
constexpr Names kGithubDesktopLinux[] = {"github-desktop"};
constexpr Names kChatgptWin[] = {"chatgpt.exe"};
constexpr Names kClaudeWin[] = {"claude.exe"};
// A helper process that can own windows is listed beside the main program, so that both lead to
// the same activity.
constexpr Names kSteamWin[] = {"steam.exe", "steamwebhelper.exe"};
constexpr Names kSteamLinux[] = {"steam", "steamwebhelper"};
constexpr Names kCursorWin[] = {"cursor.exe"};
constexpr Names kCursorLinux[] = {"cursor"};
constexpr Names kTelegramWin[] = {"telegram.exe"};
constexpr Names kTelegramLinux[] = {"telegram", "telegram-desktop"};
constexpr Names kBlenderWin[] = {"blender.exe"};
constexpr Names kBlenderLinux[] = {"blender"};
constexpr Names kPhotoshopWin[] = {"photoshop.exe"};
constexpr Names kWordWin[] = {"winword.exe"};
constexpr Names kExcelWin[] = {"excel.exe"};
constexpr Names kObsWin[] = {"obs64.exe"};
constexpr Names kObsLinux[] = {"obs"};
constexpr Names kDotaWin[] = {"dota2.exe"};
constexpr Names kDotaLinux[] = {"dota2"};
constexpr Names kFigmaWin[] = {"figma.exe"};
constexpr Names kFigmaLinux[] = {"figma-linux"};
constexpr Names kSlackWin[] = {"slack.exe"};
constexpr Names kSlackLinux[] = {"slack"};
constexpr Names kDiscordWin[] = {"discord.exe"};
constexpr Names kDiscordLinux[] = {"discord"};
constexpr Names kNotionWin[] = {"notion.exe"};
constexpr Names kNotionLinux[] = {"notion-app"};
constexpr Names kObsidianWin[] = {"obsidian.exe"};
constexpr Names kObsidianLinux[] = {"obsidian"};
constexpr Names kZoomWin[] = {"zoom.exe"};
constexpr Names kZoomLinux[] = {"zoom"};
constexpr Names kTeamsWin[] = {"ms-teams.exe"};
constexpr Names kTeamsLinux[] = {"teams-for-linux", "teams"};

// The row number is the Activity's index: "vscode" is 0, "browser" 1. Inserting or moving a row
// changes what an index already held elsewhere means, while the id stays the same. More rows than
// kActivityCount do not compile, and the index is cast to 8 bits, so the table must not grow past
// 256 rows. Empty braces stand for no Linux names.
constexpr std::array<ActivityEntry, kActivityCount> kCatalog = {{
    {"vscode", kVscodeWin, kVscodeLinux},
    {"browser", kBrowserWin, kBrowserLinux},
    {"terminal", kTerminalWin, kTerminalLinux},
    {"spotify", kSpotifyWin, kSpotifyLinux},
    {"github-desktop", kGithubDesktopWin, kGithubDesktopLinux},
    {"chatgpt", kChatgptWin, {}},
    {"claude", kClaudeWin, {}},
    {"steam", kSteamWin, kSteamLinux},
    {"cursor", kCursorWin, kCursorLinux},
    {"telegram", kTelegramWin, kTelegramLinux},
    {"blender", kBlenderWin, kBlenderLinux},
    {"photoshop", kPhotoshopWin, {}},
    {"word", kWordWin, {}},
    {"excel", kExcelWin, {}},
    {"obs-studio", kObsWin, kObsLinux},
    {"dota2", kDotaWin, kDotaLinux},
    {"figma", kFigmaWin, kFigmaLinux},
    {"slack", kSlackWin, kSlackLinux},
    {"discord", kDiscordWin, kDiscordLinux},
    {"notion", kNotionWin, kNotionLinux},
    {"obsidian", kObsidianWin, kObsidianLinux},
    {"zoom", kZoomWin, kZoomLinux},
    {"teams", kTeamsWin, kTeamsLinux},
}};

// Compared as written, upper and lower case included, unlike the executable names.
constexpr std::string_view kExcludedClasses[] = {
    "#32768", "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "NotifyIconOverflowWindow"};

// Compares whole names: "code" does not cover "code-oss", which is why each variant has its own
// entry.
bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const std::array<ActivityEntry, kActivityCount>& ActivityCatalog() { return kCatalog; }

// at() checks the range, so an Activity with an index outside the catalogue throws
// std::out_of_range instead of reading past the table.
std::string_view ActivityIdOf(Activity activity) { return kCatalog.at(activity.index).id; }

// The id must match exactly; "Browser" gives nullopt, while "browser" gives index 1.
std::optional<Activity> ActivityFromId(std::string_view id) {
  for (std::size_t i = 0; i < kCatalog.size(); ++i) {
    if (kCatalog[i].id == id) return Activity{static_cast<std::uint8_t>(i)};
  }
  return std::nullopt;
}

// Expects a bare file name: "Chrome.EXE" is lowered to "chrome.exe" and found in row 1, but a full
// path matches nothing.
std::optional<Activity> ActivityForExecutable(std::string_view executable) {
  const std::string name = AsciiLower(executable);
  if (name.empty()) return std::nullopt;
  for (std::size_t i = 0; i < kCatalog.size(); ++i) {
    // Both lists are searched on every platform. They cannot be confused, because the Windows
    // names end in ".exe" and the Linux ones do not. The first matching row wins, so a name should
    // stand in one row only.
    if (Contains(kCatalog[i].windows_names, name) || Contains(kCatalog[i].linux_names, name)) {
      return Activity{static_cast<std::uint8_t>(i)};
    }
  }
  return std::nullopt;
}

// Accepts both kinds of separator: "C:\Apps\Code.exe" gives "Code.exe" and "/usr/bin/kitty" gives
// "kitty". A path ending in a separator gives an empty name, which ActivityForExecutable turns
// into nullopt. The result points into the argument, so it must not outlive that string.
std::string_view ExecutableName(std::string_view image_path) {
  const std::size_t separator = image_path.find_last_of("\\/");
  return separator == std::string_view::npos ? image_path : image_path.substr(separator + 1);
}

bool IsExcludedWindowClass(std::string_view class_name) {
  return Contains(kExcludedClasses, class_name);
}

}  // namespace zarn
