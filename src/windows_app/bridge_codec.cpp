#include "windows_app/bridge_codec.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "host_core/strict_json.h"

namespace zarn {
namespace {

// The fields any variant may carry; each has one JSON type in every variant.
enum Field : std::uint8_t {
  kManual = 1 << 0,
  kSeparate = 1 << 1,
  kReturning = 1 << 2,
  kApps = 1 << 3,
  kEnabled = 1 << 4,
  kUrl = 1 << 5,
};

struct Variant {
  std::string_view tag;
  std::uint8_t allowed;
  std::uint8_t required;
};

constexpr std::array<Variant, 12> kVariants = {{
    {"hello", 0, 0},
    {"mini", kManual | kSeparate, kManual},
    {"dragMini", 0, 0},
    {"closeMini", kReturning, kReturning},
    {"observe", kApps, kApps},
    {"watchFocus", kEnabled, kEnabled},
    {"sampleFocus", 0, 0},
    {"gpu", kEnabled, kEnabled},
    {"updates", kEnabled, kEnabled},
    {"checkUpdate", 0, 0},
    {"applyUpdate", 0, 0},
    {"openProvider", kUrl, kUrl},
}};

struct Fields {
  std::uint8_t present = 0;
  bool manual = false;
  bool separate = false;
  bool returning = false;
  bool enabled = false;
  std::vector<Activity> apps;
  std::string url;
};

bool ReadBoolField(JsonReader& reader, bool* out) {
  return reader.Peek() == JsonType::kBool && reader.ReadBool(out);
}

bool ReadApps(JsonReader& reader, std::vector<Activity>* apps) {
  if (reader.Peek() != JsonType::kArray || !reader.BeginArray()) return false;
  std::string id;
  while (reader.NextElement()) {
    if (reader.Peek() != JsonType::kString || !reader.ReadString(&id)) return false;
    const std::optional<Activity> activity = ActivityFromId(id);
    if (!activity.has_value()) return false;  // one unknown id rejects the message
    apps->push_back(*activity);
  }
  return reader.ok();
}

// Reads the value of `key` into `fields`; false rejects the message.
bool ReadField(JsonReader& reader, std::string_view key, Fields* fields) {
  Field field;
  if (key == "manual") {
    field = kManual;
  } else if (key == "separate") {
    field = kSeparate;
  } else if (key == "returning") {
    field = kReturning;
  } else if (key == "apps") {
    field = kApps;
  } else if (key == "enabled") {
    field = kEnabled;
  } else if (key == "url") {
    field = kUrl;
  } else {
    return false;
  }
  if ((fields->present & field) != 0) return false;  // given twice
  fields->present |= field;
  switch (field) {
    case kManual:
      return ReadBoolField(reader, &fields->manual);
    case kSeparate:
      return ReadBoolField(reader, &fields->separate);
    case kReturning:
      return ReadBoolField(reader, &fields->returning);
    case kEnabled:
      return ReadBoolField(reader, &fields->enabled);
    case kApps:
      return ReadApps(reader, &fields->apps);
    case kUrl:
      return reader.Peek() == JsonType::kString && reader.ReadString(&fields->url);
  }
  return false;
}

Command Build(std::size_t variant, Fields& f) {
  switch (variant) {
    case 0:
      return Hello{};
    case 1:
      return Mini{.manual = f.manual, .separate = f.separate};
    case 2:
      return DragMini{};
    case 3:
      return CloseMini{.returning = f.returning};
    case 4:
      return Observe{.apps = std::move(f.apps)};
    case 5:
      return WatchFocus{.enabled = f.enabled};
    case 6:
      return SampleFocus{};
    case 7:
      return Gpu{.enabled = f.enabled};
    case 8:
      return Updates{.enabled = f.enabled};
    case 9:
      return CheckUpdate{};
    case 10:
      return ApplyUpdate{};
    default:
      return OpenProvider{.url = std::move(f.url)};
  }
}

constexpr std::array<std::string_view, 8> kTrayKeys = {
    "ready", "available", "micOn", "camOn", "needConsent", "micEnabled", "camEnabled", "russian"};

std::array<bool*, 8> TrayFields(TrayState& state) {
  return {&state.ready,        &state.available,   &state.mic_on,      &state.cam_on,
          &state.need_consent, &state.mic_enabled, &state.cam_enabled, &state.russian};
}

std::string_view Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

std::optional<Command> DecodeCommand(std::string_view text) {
  JsonReader reader(text);
  if (reader.Peek() != JsonType::kObject || !reader.BeginObject()) return std::nullopt;
  std::optional<std::string> tag;
  Fields fields;
  std::string key;
  while (reader.NextMember(&key)) {
    if (key == "cmd") {
      std::string value;
      if (tag.has_value() || reader.Peek() != JsonType::kString || !reader.ReadString(&value)) {
        return std::nullopt;
      }
      tag = std::move(value);
    } else if (!ReadField(reader, key, &fields)) {
      return std::nullopt;
    }
  }
  if (!reader.AtEnd() || !tag.has_value()) return std::nullopt;
  for (std::size_t i = 0; i < kVariants.size(); ++i) {
    const Variant& variant = kVariants[i];
    if (variant.tag != *tag) continue;
    if ((fields.present & ~variant.allowed) != 0) return std::nullopt;
    if ((fields.present & variant.required) != variant.required) return std::nullopt;
    return Build(i, fields);
  }
  return std::nullopt;
}

std::optional<TrayState> DecodeTrayState(std::string_view text) {
  JsonReader reader(text);
  TrayState state;
  const std::array<bool*, 8> targets = TrayFields(state);
  if (reader.Peek() == JsonType::kArray) {
    if (!reader.BeginArray()) return std::nullopt;
    std::size_t count = 0;
    while (reader.NextElement()) {
      if (count == targets.size() || !ReadBoolField(reader, targets[count])) return std::nullopt;
      ++count;
    }
    if (count != targets.size() || !reader.AtEnd()) return std::nullopt;
    return state;
  }
  if (reader.Peek() != JsonType::kObject || !reader.BeginObject()) return std::nullopt;
  std::uint8_t seen = 0;
  std::string key;
  while (reader.NextMember(&key)) {
    std::size_t i = 0;
    while (i < kTrayKeys.size() && kTrayKeys[i] != key) ++i;
    if (i == kTrayKeys.size()) return std::nullopt;
    const auto bit = static_cast<std::uint8_t>(1u << i);
    if ((seen & bit) != 0 || !ReadBoolField(reader, targets[i])) return std::nullopt;
    seen |= bit;
  }
  if (seen != 0xFF || !reader.AtEnd()) return std::nullopt;
  return state;
}

std::string EncodeCommand(const Command& command) {
  const std::string_view tag = kVariants.at(command.index()).tag;
  // Appended piece by piece: GCC 12's -Wrestrict misfires on
  // `"literal" + std::string&&` at -O2.
  std::string out = "{\"cmd\":\"";
  out.append(tag).append("\"");
  const auto add_bool = [&out](std::string_view key, bool value) {
    out.append(",\"").append(key).append("\":").append(Bool(value));
  };
  if (const auto* mini = std::get_if<Mini>(&command)) {
    add_bool("manual", mini->manual);
    add_bool("separate", mini->separate);
  } else if (const auto* close = std::get_if<CloseMini>(&command)) {
    add_bool("returning", close->returning);
  } else if (const auto* observe = std::get_if<Observe>(&command)) {
    out += ",\"apps\":[";
    for (std::size_t i = 0; i < observe->apps.size(); ++i) {
      if (i > 0) out += ",";
      out.append("\"").append(ActivityIdOf(observe->apps[i])).append("\"");
    }
    out += "]";
  } else if (const auto* watch = std::get_if<WatchFocus>(&command)) {
    add_bool("enabled", watch->enabled);
  } else if (const auto* gpu = std::get_if<Gpu>(&command)) {
    add_bool("enabled", gpu->enabled);
  } else if (const auto* updates = std::get_if<Updates>(&command)) {
    add_bool("enabled", updates->enabled);
  } else if (const auto* provider = std::get_if<OpenProvider>(&command)) {
    out.append(",\"url\":").append(JsonStringLiteral(provider->url));
  }
  return out + "}";
}

std::string EncodeTrayState(const TrayState& state) {
  TrayState copy = state;
  const std::array<bool*, 8> fields = TrayFields(copy);
  std::string out = "{";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ",";
    out.append("\"").append(kTrayKeys[i]).append("\":").append(Bool(*fields[i]));
  }
  return out + "}";
}

std::string JsonStringLiteral(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  while (i < text.size()) {
    const unsigned char c = byte(i);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
          } else {
            out.push_back(static_cast<char>(c));
          }
      }
      ++i;
      continue;
    }
    // A well-formed multi-byte sequence is copied; anything else is U+FFFD.
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    // Line and paragraph separators end a line in older script engines.
    if (sequence == "\xE2\x80\xA8") {
      out += "\\u2028";
    } else if (sequence == "\xE2\x80\xA9") {
      out += "\\u2029";
    } else {
      out += sequence;
    }
    i += length;
  }
  return out + "\"";
}

}  // namespace zarn
