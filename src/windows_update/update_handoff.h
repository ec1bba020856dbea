// Installation is handed to a second process, because an installer cannot
// replace the executable of a running app: the app starts the copy of
// itself in the staging directory in updater mode and exits once that copy
// has verified the update and says it is ready; the updater waits for the
// app to end, runs the installer silently and relaunches the app.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "host_core/host_version.h"
#include "host_core/pending_update.h"
#include "host_core/ports.h"
#include "windows_update/update_manifest.h"
#include "windows_update/update_ports.h"

namespace zarn {

// Held by updater mode while it installs; app-mode start-up waits for it.
inline constexpr std::string_view kUpdateMutexName = "Local\\Zarn.Desktop.Update.V1";

inline constexpr std::chrono::milliseconds kReadyWaitLimit{4000};
inline constexpr std::chrono::milliseconds kReadyPollPeriod{25};
inline constexpr std::chrono::milliseconds kAppExitWaitLimit{10000};

// The installer's switches, in order, before "/DIR=<installation>".
inline constexpr std::string_view kInstallerSwitches[] = {"/SP-",
                                                          "/SILENT",
                                                          "/SUPPRESSMSGBOXES",
                                                          "/NORESTART",
                                                          "/NOCLOSEAPPLICATIONS",
                                                          "/NORESTARTAPPLICATIONS"};

std::vector<std::string> InstallerArguments(const std::string& install_dir);

// The app side. True when the updater took over (`pending.handed_off` is
// then set) and the caller must exit now; false leaves the app running.
// `origin` is the app's validated service origin setting: the updater's
// command line is fixed, so it travels in the updater's environment (the
// setting's variable) and comes back on the relaunched app's command line.
bool LaunchUpdater(UpdateSystem& system, System& host, PendingUpdate& pending,
                   std::string_view origin);

struct UpdaterModeContext {
  UpdateSystem& system;
  System& host;  // the update mutex, the data root and the log
  const UpdateTrust& trust;
  std::string_view running_version = kHostVersion;
  // The service origin setting this process was started with; the relaunched
  // app gets it with "--origin" when it is an allowed origin.
  std::string_view origin;
};

// Updater mode on the arguments after the program name; every failure ends
// it silently. Always returns the exit code 0.
int RunUpdater(const UpdaterModeContext& context, const std::vector<std::string>& args);

}  // namespace zarn
