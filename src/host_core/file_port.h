// The host's files, one port for app mode and the updater alike. Paths are
// UTF-8. Every back end keeps the same rules: directories it creates are
// private to the user (0700 on POSIX), files it writes are private too
// (0600), and no write follows a link at the end of its path. Safe to use
// from the update-check worker thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host_core/result.h"

namespace zarn {

// Wall-clock file times in 100-nanosecond units since 1601-01-01 (UTC), the
// unit in which the age of a staging directory is compared.
using FileTime = std::int64_t;
inline constexpr FileTime kFileTimePerSecond = 10'000'000;

enum class FileKind : std::uint8_t {
  kMissing,
  kRegular,
  kDirectory,
  kLink,  // a symbolic link or another name-surrogate reparse point
  kOther,
};

struct FileMeta {
  FileKind kind = FileKind::kMissing;
  FileTime last_write = 0;
};

// A file being written (created or truncated).
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // May write fewer bytes than asked; returns how many.
  virtual Result<std::size_t> Write(const std::uint8_t* data, std::size_t size) = 0;
  virtual Status Close() = 0;
};

class FilePort {
 public:
  virtual ~FilePort() = default;

  // The whole file; fails when it is missing, unreadable or longer than
  // `max_bytes` (so a hostile file is never read into memory whole).
  virtual Result<std::string> ReadFile(const std::string& path, std::size_t max_bytes) = 0;
  // At most `max_bytes` bytes from the start of the file.
  virtual Result<std::string> ReadFilePrefix(const std::string& path, std::size_t max_bytes) = 0;
  // Create or truncate, then write all of `data`; on disk when it returns.
  virtual Status WriteFile(const std::string& path, std::string_view data) = 0;
  // Replace `to` with `from`. Fails when `to` is a read-only file (on POSIX:
  // its owner may not write it), as replacing one fails on Windows.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  // Replaces `to`.
  virtual Status CopyFile(const std::string& from, const std::string& to) = 0;
  virtual Status RemoveFile(const std::string& path) = 0;
  virtual Status CreateDirectories(const std::string& path) = 0;
  // Fails unless the directory is empty.
  virtual Status RemoveDirectory(const std::string& path) = 0;
  // Entry names in directory order, without "." and "..".
  virtual Result<std::vector<std::string>> ListDirectory(const std::string& path) = 0;
  // Never follows a link at the end of `path`; kMissing when there is
  // nothing; fails for any other reason it cannot be read.
  virtual Result<FileMeta> Metadata(const std::string& path) = 0;
  virtual Result<std::string> CanonicalPath(const std::string& path) = 0;
  virtual Result<std::unique_ptr<OutputFile>> CreateOutputFile(const std::string& path) = 0;
};

}  // namespace zarn
