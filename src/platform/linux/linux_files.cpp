#include "platform/linux/linux_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "platform/linux/unix_fd.h"

namespace zarn::linux_backend {
namespace {

// Written files are the user's alone, and a link planted where one is to be
// written is refused rather than followed.
constexpr int kWriteFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW;
constexpr mode_t kFileMode = 0600;

class LinuxOutputFile final : public OutputFile {
 public:
  LinuxOutputFile(Fd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  Result<std::size_t> Write(const std::uint8_t* data, std::size_t size) override {
    for (;;) {
      const ssize_t n = write(fd_.get(), data, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return Result<std::size_t>::Fail(ErrnoError(path_, errno));
    }
  }
  Status Close() override { return CloseReporting(fd_, path_); }

 private:
  Fd fd_;
  std::string path_;
};

}  // namespace

FileTime FileTimeFromTimespec(const timespec& time) {
  // File times count 100 ns steps from 1601; Unix time counts from 1970.
  constexpr FileTime kUnixEpochAsFileTime = FileTime{11'644'473'600} * kFileTimePerSecond;
  return kUnixEpochAsFileTime + FileTime{time.tv_sec} * kFileTimePerSecond + time.tv_nsec / 100;
}

Result<std::string> LinuxFilePort::ReadFile(const std::string& path, std::size_t max_bytes) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return Result<std::string>::Fail(ErrnoError(path, errno));
  std::string data;
  std::uint8_t buffer[16384];
  for (;;) {
    Result<std::size_t> got = ReadSome(fd.get(), buffer, sizeof buffer);
    if (!got.ok()) return Result<std::string>::Fail(path + ": " + got.error());
    if (*got == 0) break;
    if (data.size() + *got > max_bytes) {
      return Result<std::string>::Fail(path + ": larger than " + std::to_string(max_bytes) +
                                       " bytes");
    }
    data.append(reinterpret_cast<const char*>(buffer), *got);
  }
  return data;
}

Result<std::string> LinuxFilePort::ReadFilePrefix(const std::string& path, std::size_t max_bytes) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return Result<std::string>::Fail(ErrnoError(path, errno));
  std::string data(max_bytes, '\0');
  std::size_t total = 0;
  while (total < max_bytes) {
    Result<std::size_t> n =
        ReadSome(fd.get(), reinterpret_cast<std::uint8_t*>(data.data()) + total, max_bytes - total);
    if (!n.ok()) return Result<std::string>::Fail(path + ": " + n.error());
    if (*n == 0) break;
    total += *n;
  }
  data.resize(total);
  return data;
}

Status LinuxFilePort::WriteFile(const std::string& path, std::string_view data) {
  Fd fd(open(path.c_str(), kWriteFlags, kFileMode));
  if (!fd.valid()) return Status::Fail(ErrnoError(path, errno));
  if (Status written = WriteAll(fd.get(), data.data(), data.size(), path); !written.ok()) {
    return written;
  }
  // Callers write a temporary file and rename it over the old one: the data
  // must be on disk before the rename is.
  if (fsync(fd.get()) != 0) return Status::Fail(ErrnoError(path, errno));
  return CloseReporting(fd, path);
}

Status LinuxFilePort::Rename(const std::string& from, const std::string& to) {
  // rename() would replace a read-only file; the user marked it to be kept.
  struct stat target {};
  if (lstat(to.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
      (target.st_mode & S_IWUSR) == 0) {
    return Status::Fail(from + " -> " + to + ": the target is read-only");
  }
  if (rename(from.c_str(), to.c_str()) != 0) {
    return Status::Fail(from + " -> " + to + ": " + std::strerror(errno));
  }
  return Status::Ok();
}

Status LinuxFilePort::CopyFile(const std::string& from, const std::string& to) {
  Fd source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source.valid()) return Status::Fail(ErrnoError(from, errno));
  // A fresh file, not a truncated one: an old copy may still be running.
  if (unlink(to.c_str()) != 0 && errno != ENOENT) return Status::Fail(ErrnoError(to, errno));
  // Executable: the copies made are of the program itself.
  Fd target(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0700));
  if (!target.valid()) return Status::Fail(ErrnoError(to, errno));
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    Result<std::size_t> n = ReadSome(source.get(), buffer.data(), buffer.size());
    if (!n.ok()) return Status::Fail(from + ": " + n.error());
    if (*n == 0) break;
    if (Status written =
            WriteAll(target.get(), reinterpret_cast<const char*>(buffer.data()), *n, to);
        !written.ok()) {
      return written;
    }
  }
  return CloseReporting(target, to);
}

Status LinuxFilePort::RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0) return Status::Fail(ErrnoError(path, errno));
  return Status::Ok();
}

Status LinuxFilePort::CreateDirectories(const std::string& path) {
  // Private to this user: the directories hold the user's data and programs
  // that will run.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return Status::Fail(ErrnoError(part, errno));
    }
    if (end == std::string::npos) break;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return Status::Fail(ErrnoError(path, errno));
  if (!S_ISDIR(info.st_mode)) return Status::Fail(path + ": not a directory");
  return Status::Ok();
}

Status LinuxFilePort::RemoveDirectory(const std::string& path) {
  if (rmdir(path.c_str()) != 0) return Status::Fail(ErrnoError(path, errno));
  return Status::Ok();
}

Result<std::vector<std::string>> LinuxFilePort::ListDirectory(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return Result<std::vector<std::string>>::Fail(ErrnoError(path, errno));
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const int error = errno;
  closedir(dir);
  if (error != 0) return Result<std::vector<std::string>>::Fail(ErrnoError(path, error));
  return names;
}

Result<FileMeta> LinuxFilePort::Metadata(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return FileMeta{.kind = FileKind::kMissing, .last_write = 0};
    }
    return Result<FileMeta>::Fail(ErrnoError(path, errno));
  }
  FileKind kind = FileKind::kOther;
  if (S_ISREG(info.st_mode)) kind = FileKind::kRegular;
  if (S_ISDIR(info.st_mode)) kind = FileKind::kDirectory;
  if (S_ISLNK(info.st_mode)) kind = FileKind::kLink;
  return FileMeta{.kind = kind, .last_write = FileTimeFromTimespec(info.st_mtim)};
}

Result<std::string> LinuxFilePort::CanonicalPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return Result<std::string>::Fail(ErrnoError(path, errno));
  std::string text = resolved;
  std::free(resolved);
  return text;
}

Result<std::unique_ptr<OutputFile>> LinuxFilePort::CreateOutputFile(const std::string& path) {
  Fd fd(open(path.c_str(), kWriteFlags, kFileMode));
  if (!fd.valid()) return Result<std::unique_ptr<OutputFile>>::Fail(ErrnoError(path, errno));
  return std::unique_ptr<OutputFile>(std::make_unique<LinuxOutputFile>(std::move(fd), path));
}

}  // namespace zarn::linux_backend
