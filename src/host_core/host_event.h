// Messages to the host's event loop. Every input, whatever thread or callback
// it comes from, reaches HostState as one of these, in arrival order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "host_core/pending_update.h"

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
  // The user chose an item of the tray menu. The menu is shown without a
  // nested loop, so the choice comes back as an input of its own.
  kTrayMenuChoice = 12,
};

struct HostEvent {
  HostEventKind kind;
  // Payload of the kinds that carry one; features that need richer payloads
  // add typed members here.
  std::uintptr_t window = 0;  // kForegroundChanged
  std::string text;           // kCommand / kTrayState: the accepted message text
  // Before `update`, so initializers that stop at `update` still name the last member.
  int menu_item = 0;                    // kTrayMenuChoice: the chosen item's id
  std::optional<PendingUpdate> update;  // kUpdateChecked: what the check found
};

// A designated initializer must name every member (missing ones warn, and
// warnings are errors), so events are made through these.
inline HostEvent EventOf(HostEventKind kind) {
  HostEvent event{};
  event.kind = kind;
  return event;
}

inline HostEvent WindowEvent(HostEventKind kind, std::uintptr_t window) {
  HostEvent event = EventOf(kind);
  event.window = window;
  return event;
}

inline HostEvent TextEvent(HostEventKind kind, std::string text) {
  HostEvent event = EventOf(kind);
  event.text = std::move(text);
  return event;
}

}  // namespace zarn
