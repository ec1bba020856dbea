// Release versions: exactly three decimal components "major.minor.patch",
// each without sign or leading zero and fitting 32 bits, compared
// numerically component by component.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zarn {

struct Version {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;
  // clang-tidy 14 takes the zero of the comparison it writes for this for a
  // null pointer.
  auto operator<=>(const Version&) const = default;  // NOLINT(modernize-use-nullptr)
};

std::optional<Version> ParseVersion(std::string_view text);

}  // namespace zarn
