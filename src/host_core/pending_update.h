// A downloaded, verified installer waiting to be installed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zarn {

struct PendingUpdate {
  std::string version;
  std::string staging_dir;
  std::uint64_t size = 0;
  std::array<std::uint8_t, 32> sha256{};  // the installer's digest
  std::string install_dir{};
  std::string executable_path{};  // the running executable the check copied
  bool handed_off = false;        // the updater took over
};

}  // namespace zarn
