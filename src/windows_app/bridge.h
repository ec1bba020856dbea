// The page bridge at the host's edge: which web messages become HostEvents,
// and the scripts that carry host events and tray actions to the page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host_core/ports.h"

namespace zarn {

// Longer messages are dropped before any decoding.
inline constexpr std::size_t kMaxWebMessageBytes = 4096;

// Host event names, after the "zarn:" prefix.
inline constexpr std::string_view kForegroundEvent = "desktop-foreground";
inline constexpr std::string_view kSessionLockedEvent = "desktop-session-locked";
inline constexpr std::string_view kPowerEvent = "desktop-power";
inline constexpr std::string_view kMiniEvent = "desktop-mini";
inline constexpr std::string_view kActivityEvent = "app-activity";
inline constexpr std::string_view kPreferencesEvent = "native-preferences";

// Tray actions (zarn:desktop-action).
inline constexpr std::string_view kPresenceAction = "presence";
inline constexpr std::string_view kMicAction = "mic";
inline constexpr std::string_view kCamAction = "cam";

// The web message intake: the event to post for `message`, or nothing when
// it is too long, comes from anywhere but the top document of the service
// origin, or is neither a Command nor a TrayState.
std::optional<HostEvent> TakeWebMessage(const WebMessage& message, std::string_view origin);

// "window.dispatchEvent(new CustomEvent('zarn:<name>',{detail:<json>}))".
// `name` is a host constant and `json` compact JSON text the host built.
std::string EventScript(std::string_view name, std::string_view json);
// The same for zarn:desktop-action, the action between single quotes.
std::string ActionScript(std::string_view action);

// Runs `script` in `view` only while it shows a document of the service
// origin, so host state never reaches a foreign page. False when skipped.
bool RunOnOriginDocument(WebView& view, std::string_view origin, const std::string& script);

}  // namespace zarn
