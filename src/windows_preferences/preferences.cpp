#include "windows_preferences/preferences.h"

#include "host_core/strict_json.h"

namespace zarn {

std::string PreferencesPath(std::string_view webview_folder) {
  return std::string(webview_folder) + ".preferences.json";
}

std::string PreferencesTempPath(std::string_view preferences_path) {
  constexpr std::string_view kExtension = ".json";
  if (preferences_path.ends_with(kExtension)) {
    return std::string(preferences_path.substr(0, preferences_path.size() - kExtension.size())) +
           ".new";
  }
  return std::string(preferences_path) + ".new";
}

std::optional<LocalOptions> ParsePreferences(std::string_view text) {
  JsonReader reader(text);
  LocalOptions options;
  bool seen_gpu = false;
  bool seen_updates = false;
  if (!reader.BeginObject()) {
    return std::nullopt;
  }
  std::string key;
  while (reader.NextMember(&key)) {
    bool* value = nullptr;
    bool* seen = nullptr;
    if (key == "gpu") {
      value = &options.gpu;
      seen = &seen_gpu;
    } else if (key == "updates") {
      value = &options.updates;
      seen = &seen_updates;
    }
    if (value == nullptr) {
      if (!reader.SkipValue()) {
        return std::nullopt;
      }
      continue;
    }
    if (*seen || reader.Peek() != JsonType::kBool || !reader.ReadBool(value)) {
      return std::nullopt;
    }
    *seen = true;
  }
  if (!reader.AtEnd()) {
    return std::nullopt;
  }
  return options;
}

std::string PreferencesText(const LocalOptions& options) {
  std::string text = "{\"gpu\":";
  text += options.gpu ? "true" : "false";
  text += ",\"updates\":";
  text += options.updates ? "true" : "false";
  text += "}";
  return text;
}

LocalOptions LoadPreferences(System& system, const std::string& path) {
  // One byte over the bound tells an oversized file from one that fits,
  // whether the back end fails or truncates the read.
  Result<std::string> text = system.files().ReadFile(path, kMaxPreferencesBytes + 1);
  if (!text.ok()) {
    system.Log("zarn: preferences not read (" + text.error() + "); using the defaults");
    return LocalOptions{};
  }
  if (text->size() > kMaxPreferencesBytes) {
    system.Log("zarn: preferences file is too large; using the defaults");
    return LocalOptions{};
  }
  const std::optional<LocalOptions> options = ParsePreferences(*text);
  if (!options.has_value()) {
    system.Log("zarn: preferences file is not valid; using the defaults");
    return LocalOptions{};
  }
  return *options;
}

Status SavePreferences(System& system, const std::string& path, const LocalOptions& options) {
  const std::string temp_path = PreferencesTempPath(path);
  if (Status written = system.files().WriteFile(temp_path, PreferencesText(options));
      !written.ok()) {
    system.Log("zarn: preferences not saved: " + written.error());
    return written;
  }
  if (Status renamed = system.files().Rename(temp_path, path); !renamed.ok()) {
    system.Log("zarn: preferences not saved: " + renamed.error());
    // Nothing of the failed save is left behind; a failure here changes nothing.
    (void)system.files().RemoveFile(temp_path);
    return renamed;
  }
  return Status::Ok();
}

}  // namespace zarn
