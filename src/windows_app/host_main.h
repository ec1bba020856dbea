// The program entry, shared by every back end: chooses updater mode or app
// mode from the command line and runs it on the given platform.
#pragma once

#include <string>
#include <vector>

#include "host_core/ports.h"
#include "windows_update/startup_update.h"

namespace zarn {

// `args` are the arguments after the program name. Returns the process exit
// code: 0 on every normal path (silent exits and the fatal start-up message
// included), 2 when the service origin setting is not allowed.
int HostMain(const std::vector<std::string>& args, Platform& platform, StartupUpdater& updater);

}  // namespace zarn
