#include "windows_app/page_channel.h"

#include "windows_app/bridge.h"

namespace zarn {

void PageChannel::Event(std::string_view name, const std::string& json) {
  if (resources_.main_view == nullptr) return;
  RunOnOriginDocument(*resources_.main_view, origin_, EventScript(name, json));
}

void PageChannel::Action(std::string_view action) {
  if (resources_.main_view == nullptr) return;
  RunOnOriginDocument(*resources_.main_view, origin_, ActionScript(action));
}

}  // namespace zarn
