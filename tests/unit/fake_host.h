// A host run against the fake back end: set the platform up, Run() the
// program entry, then read what the host asked for.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_startup_updater.h"
#include "windows_app/host_main.h"

namespace zarn::testing {

inline constexpr char kLocalAppData[] = "/home/user/.local/share";
inline constexpr char kPreferencesFile[] = "/home/user/.local/share/Zarn/WebView2.preferences.json";

struct FakeHost {
  FakeHost() { system.local_app_data = kLocalAppData; }

  fake::FakePlatform platform;
  fake::FakeSystem& system = platform.fake_system();
  fake::FakeStartupUpdater updater{platform.journal()};

  int Run(const std::vector<std::string>& args = {}) { return HostMain(args, platform, updater); }
  const std::vector<std::string>& calls() const { return platform.calls(); }
  bool Called(std::string_view call) const { return platform.journal().Has(call); }
  int IndexOf(std::string_view call) const { return platform.journal().IndexOf(call); }
  bool Logged(std::string_view line) const {
    return std::find(system.log.begin(), system.log.end(), line) != system.log.end();
  }
};

}  // namespace zarn::testing
