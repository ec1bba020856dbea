#include "windows_update/update_version.h"

#include <array>

namespace zarn {
namespace {

std::optional<std::uint32_t> ParseComponent(std::string_view part) {
  if (part.empty() || (part.size() > 1 && part[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<Version> ParseVersion(std::string_view text) {
  std::array<std::uint32_t, 3> parts{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t dot = text.find('.', start);
    const bool last = i + 1 == parts.size();
    // Exactly two dots: the last part runs to the end, the others to a dot.
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    const std::string_view part = last ? text.substr(start) : text.substr(start, dot - start);
    const std::optional<std::uint32_t> value = ParseComponent(part);
    if (!value.has_value()) return std::nullopt;
    parts[i] = *value;
    start = dot + 1;
  }
  return Version{.major = parts[0], .minor = parts[1], .patch = parts[2]};
}

}  // namespace zarn
