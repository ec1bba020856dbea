// The activity catalogue: the 23 kinds of application the page can show
// beside the user's name, and the executables that stand for each. Only the
// id ever leaves the host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zarn {

inline constexpr std::size_t kActivityCount = 23;

// An index into the catalogue, 0 to 22, in catalogue order.
struct Activity {
  std::uint8_t index = 0;
  bool operator==(const Activity&) const = default;
};

struct ActivityEntry {
  std::string_view id;
  // Executable file names, lower case: the Windows names, and beside them
  // the names the same applications' executables have on Linux.
  std::span<const std::string_view> windows_names;
  std::span<const std::string_view> linux_names;
};

const std::array<ActivityEntry, kActivityCount>& ActivityCatalog();

std::string_view ActivityIdOf(Activity activity);
std::optional<Activity> ActivityFromId(std::string_view id);

// The activity an executable stands for. `executable` is a file name (no
// directory); ASCII letters are compared case-insensitively, nothing else is
// folded.
std::optional<Activity> ActivityForExecutable(std::string_view executable);

// The file name part of an executable image path: the text after the last
// "\" or "/", or the whole text when there is neither.
std::string_view ExecutableName(std::string_view image_path);

// Window classes of the Windows shell (menus, taskbars, the notification
// overflow) that never count as an application in front.
bool IsExcludedWindowClass(std::string_view class_name);

}  // namespace zarn
