// The page bridge's message formats: the page's Commands and TrayStates, as
// JSON text posted through window.ipc, decoded strictly (unknown keys,
// duplicated keys, wrong types and trailing data reject the message).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "windows_app/activity_catalog.h"
#include "windows_app/tray_state.h"

namespace zarn {

struct Hello {
  bool operator==(const Hello&) const = default;
};
struct Mini {
  bool manual = false;
  bool separate = false;
  bool operator==(const Mini&) const = default;
};
struct DragMini {
  bool operator==(const DragMini&) const = default;
};
struct CloseMini {
  bool returning = false;
  bool operator==(const CloseMini&) const = default;
};
struct Observe {
  std::vector<Activity> apps;  // as sent; the host ignores more than 23
  bool operator==(const Observe&) const = default;
};
struct WatchFocus {
  bool enabled = false;
  bool operator==(const WatchFocus&) const = default;
};
struct SampleFocus {
  bool operator==(const SampleFocus&) const = default;
};
struct Gpu {
  bool enabled = false;
  bool operator==(const Gpu&) const = default;
};
struct Updates {
  bool enabled = false;
  bool operator==(const Updates&) const = default;
};
struct CheckUpdate {
  bool operator==(const CheckUpdate&) const = default;
};
struct ApplyUpdate {
  bool operator==(const ApplyUpdate&) const = default;
};
struct OpenProvider {
  std::string url;
  bool operator==(const OpenProvider&) const = default;
};

// Tagged by the key "cmd", which may stand anywhere among the keys.
using Command = std::variant<Hello, Mini, DragMini, CloseMini, Observe, WatchFocus, SampleFocus,
                             Gpu, Updates, CheckUpdate, ApplyUpdate, OpenProvider>;

// One Command followed by nothing but whitespace; nullopt otherwise.
std::optional<Command> DecodeCommand(std::string_view text);

// The object with exactly the eight bool keys, or an array of eight bools
// in the order ready, available, micOn, camOn, needConsent, micEnabled,
// camEnabled, russian; nothing but whitespace after it.
std::optional<TrayState> DecodeTrayState(std::string_view text);

// Compact JSON that DecodeCommand / DecodeTrayState read back as the same
// value (used by the fuzz targets to check that decoding is consistent).
std::string EncodeCommand(const Command& command);
std::string EncodeTrayState(const TrayState& state);

// JSON text for a string, escaping what JSON requires plus U+2028 and
// U+2029, so the text is also a plain script expression. `text` must be
// UTF-8; invalid sequences become U+FFFD.
std::string JsonStringLiteral(std::string_view text);

}  // namespace zarn
