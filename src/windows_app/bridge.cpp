#include "windows_app/bridge.h"

#include "host_core/origin.h"
#include "windows_app/bridge_codec.h"

namespace zarn {

std::optional<HostEvent> TakeWebMessage(const WebMessage& message, std::string_view origin) {
  if (message.text.size() > kMaxWebMessageBytes) return std::nullopt;
  // Only the top document talks to the host (as on WebView2, where frames'
  // messages never reach the view's handler); a frame of the service origin
  // inside a foreign page, or a foreign frame inside ours, is not the page.
  if (!message.main_frame || !IsOnOrigin(message.sender_url, origin)) return std::nullopt;
  if (DecodeCommand(message.text).has_value()) {
    return PageCommand{.text = message.text};
  }
  if (DecodeTrayState(message.text).has_value()) {
    return PageTrayState{.text = message.text};
  }
  return std::nullopt;
}

std::string EventScript(std::string_view name, std::string_view json) {
  return "window.dispatchEvent(new CustomEvent('zarn:" + std::string(name) +
         "',{detail:" + std::string(json) + "}))";
}

std::string ActionScript(std::string_view action) {
  return "window.dispatchEvent(new CustomEvent('zarn:desktop-action',{detail:'" +
         std::string(action) + "'}))";
}

bool RunOnOriginDocument(WebView& view, std::string_view origin, const std::string& script) {
  const std::optional<std::string> source = view.CurrentSource();
  if (!source.has_value() || !IsOnOrigin(*source, origin)) return false;
  view.ExecuteScript(script);
  return true;
}

}  // namespace zarn
