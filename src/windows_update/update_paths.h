// Paths travel through the ports as UTF-8 text; joining goes through
// std::filesystem with u8 strings so the platform's separator is used (and
// Windows never sees the ANSI code page).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zarn {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::string JoinPath(std::string_view dir, std::string_view name) {
  return Utf8FromPath(PathFromUtf8(dir) / PathFromUtf8(name));
}

inline std::string ParentPath(std::string_view path) {
  return Utf8FromPath(PathFromUtf8(path).parent_path());
}

inline std::string FileName(std::string_view path) {
  return Utf8FromPath(PathFromUtf8(path).filename());
}

}  // namespace zarn
