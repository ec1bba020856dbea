// A downloaded, verified installer waiting to be installed.
#pragma once

#include <string>

namespace zarn {

struct PendingUpdate {
  std::string version;
  std::string staging_dir;
};

}  // namespace zarn
