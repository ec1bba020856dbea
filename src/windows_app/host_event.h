// Messages to the host's event loop. Every input, whatever thread or callback
// it comes from, reaches HostState as one of these, in arrival order.
#pragma once

#include <cstdint>
#include <string>

namespace zarn {

enum class HostEventKind : std::uint8_t {
  kCommand = 0,            // a decoded page Command
  kForegroundChanged = 1,  // the foreground window changed
  kSampleForeground = 2,   // re-evaluate the foreground window
  kPowerChanged = 3,
  kSessionLocked = 4,
  kSessionUnlocked = 5,
  kUpdateChecked = 6,  // an update-check worker finished
  kTrayState = 7,      // a decoded TrayState from the page
  kPageReset = 8,      // an allowed navigation of the main web view starts
  kRestoreMain = 9,    // tray icon click or instance message
  kTrayMenu = 10,
  kTaskbarCreated = 11,
};

struct HostEvent {
  HostEventKind kind;
  // Payload of the kinds that carry one; features that need richer payloads
  // add typed members here.
  std::uintptr_t window = 0;  // kForegroundChanged
  std::string text;           // kCommand / kTrayState: the accepted message text
};

}  // namespace zarn
