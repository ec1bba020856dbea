// The host's own preferences file: two user choices kept outside the page's
// storage, read once at start-up and rewritten whole on every change.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host_core/ports.h"
#include "host_core/result.h"

namespace zarn {

struct LocalOptions {
  bool gpu = true;       // hardware acceleration of the web view (next start)
  bool updates = false;  // background update checks
  bool operator==(const LocalOptions&) const = default;
};

// A preferences file is a few dozen bytes; anything over this is treated as
// unreadable rather than read into memory.
inline constexpr std::size_t kMaxPreferencesBytes = std::size_t{1024} * 1024;

// The web view folder's path + ".preferences.json", beside the folder.
std::string PreferencesPath(std::string_view webview_folder);
// The same path with its "json" extension replaced by "new".
std::string PreferencesTempPath(std::string_view preferences_path);

// The file's content by the read rules: a JSON object, unknown keys skipped,
// each known key at most once and a bool, only whitespace after. nullopt on
// any violation, so the caller never mixes read and default values.
std::optional<LocalOptions> ParsePreferences(std::string_view text);

// Exactly {"gpu":G,"updates":U}.
std::string PreferencesText(const LocalOptions& options);

// Never fails: a missing, unreadable, oversized or invalid file gives the
// defaults.
LocalOptions LoadPreferences(System& system, const std::string& path);

// Writes the temporary file, then renames it over `path`.
Status SavePreferences(System& system, const std::string& path, const LocalOptions& options);

}  // namespace zarn
