// Messages to the host's event loop. Every input, whatever thread or callback
// it comes from, reaches HostState as one of these, in arrival order. Each
// kind is a struct of its own carrying its own payload; HostState handles
// them with a visitor, so a new kind that nobody handles does not compile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host_core/pending_update.h"

namespace zarn {

// A page message accepted as a Command, still to be decoded.
struct PageCommand {
  static constexpr std::string_view kName = "PageCommand";
  std::string text;
};

// A page message accepted as a tray state, still to be decoded.
struct PageTrayState {
  static constexpr std::string_view kName = "PageTrayState";
  std::string text;
};

// The main web view shows a new document.
struct PageReset {
  static constexpr std::string_view kName = "PageReset";
};

// The foreground window changed; 0 is none.
struct ForegroundChanged {
  static constexpr std::string_view kName = "ForegroundChanged";
  std::uintptr_t window = 0;
};

// Re-evaluate the foreground window (a watch tick, our own activation).
struct SampleForeground {
  static constexpr std::string_view kName = "SampleForeground";
};

struct PowerChanged {
  static constexpr std::string_view kName = "PowerChanged";
};

struct SessionLockChanged {
  static constexpr std::string_view kName = "SessionLockChanged";
  bool locked = false;
};

// An update-check worker finished with what it found.
struct UpdateChecked {
  static constexpr std::string_view kName = "UpdateChecked";
  std::optional<PendingUpdate> update;
};

// A click on the tray icon or an instance message.
struct RestoreMain {
  static constexpr std::string_view kName = "RestoreMain";
};

// The tray icon's context request.
struct TrayMenuRequested {
  static constexpr std::string_view kName = "TrayMenuRequested";
};

// The notification area came back (or went away): the icon is added again.
struct TaskbarCreated {
  static constexpr std::string_view kName = "TaskbarCreated";
};

// The user chose an item of the tray menu. The menu is shown without a
// nested loop, so the choice comes back as an input of its own.
struct TrayMenuChoice {
  static constexpr std::string_view kName = "TrayMenuChoice";
  int item = 0;
};

using HostEvent = std::variant<PageCommand, PageTrayState, PageReset, ForegroundChanged,
                               SampleForeground, PowerChanged, SessionLockChanged, UpdateChecked,
                               RestoreMain, TrayMenuRequested, TaskbarCreated, TrayMenuChoice>;

// The kind's name, for logs and tests.
inline std::string_view EventName(const HostEvent& event) {
  return std::visit([](const auto& kind) { return std::decay_t<decltype(kind)>::kName; }, event);
}

}  // namespace zarn
