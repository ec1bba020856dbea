// App-mode start-up: single instance, the updater's start-up turn, data
// directories, preferences, windows, web view, policies and asset route,
// then the event loop until the user exits.
#pragma once

#include <string>
#include <string_view>

#include "host_core/ports.h"
#include "windows_preferences/preferences.h"
#include "windows_update/startup_update.h"

namespace zarn {

inline constexpr std::string_view kInstanceMutexName = "Local\\Zarn.Desktop.V1";
inline constexpr std::string_view kInstanceMessageName = "Local\\Zarn.Desktop.V1";
inline constexpr std::string_view kStartPath = "/s/default";

struct AppModeOptions {
  std::string origin;   // already validated
  bool resume = false;  // "--zarn-update-resume": skip the start-up update check
};

// Runs app mode to the end; returns the exit code (0 on every path).
int RunAppMode(Platform& platform, StartupUpdater& updater, const AppModeOptions& options);

// The fatal start-up message: the fixed sentence, two line feeds and the
// failure's own description.
std::string FatalStartupText(std::string_view description);

WindowOptions MainWindowOptions();
WindowOptions MiniWindowOptions();
TitleBarColours ZarnTitleBarColours();
WebViewOptions MainWebViewOptions(const std::string& data_folder, const LocalOptions& preferences,
                                  const std::string& origin);

}  // namespace zarn
