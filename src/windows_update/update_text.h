// Small text rules shared by the updater: hexadecimal digits and the
// trimmed text of marker and version files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

bool IsHexDigits(std::string_view text);
// Decodes an even number of hexadecimal digits (either case).
std::optional<std::vector<std::uint8_t>> DecodeHex(std::string_view text);
std::string LowerHex(const std::uint8_t* data, std::size_t size);

// The text with leading and trailing white space (Unicode White_Space)
// removed; nullopt when `text` is not valid UTF-8.
std::optional<std::string_view> TrimmedUtf8(std::string_view text);

}  // namespace zarn
