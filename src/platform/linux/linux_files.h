// The host's file port on Linux, shared by app mode (LinuxSystem) and the
// updater (LinuxUpdateSystem).
#pragma once

#include <ctime>

#include "host_core/file_port.h"

namespace zarn::linux_backend {

// A Unix time as the file port counts file times.
FileTime FileTimeFromTimespec(const timespec& time);

class LinuxFilePort final : public FilePort {
 public:
  Result<std::string> ReadFile(const std::string& path, std::size_t max_bytes) override;
  Result<std::string> ReadFilePrefix(const std::string& path, std::size_t max_bytes) override;
  Status WriteFile(const std::string& path, std::string_view data) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status CopyFile(const std::string& from, const std::string& to) override;
  Status RemoveFile(const std::string& path) override;
  Status CreateDirectories(const std::string& path) override;
  Status RemoveDirectory(const std::string& path) override;
  Result<std::vector<std::string>> ListDirectory(const std::string& path) override;
  Result<FileMeta> Metadata(const std::string& path) override;
  Result<std::string> CanonicalPath(const std::string& path) override;
  Result<std::unique_ptr<OutputFile>> CreateOutputFile(const std::string& path) override;
};

}  // namespace zarn::linux_backend
