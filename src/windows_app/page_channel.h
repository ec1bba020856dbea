// The host's way to the page in the main web view: host events and tray
// actions, run only while the document shown is the service origin's.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "windows_app/host_resources.h"

namespace zarn {

class PageChannel {
 public:
  PageChannel(HostResources& resources, std::string origin)
      : resources_(resources), origin_(std::move(origin)) {}

  // zarn:<name> with `json` as its detail.
  void Event(std::string_view name, const std::string& json);
  // zarn:desktop-action with `action` as its detail.
  void Action(std::string_view action);

 private:
  HostResources& resources_;
  const std::string origin_;
};

}  // namespace zarn
