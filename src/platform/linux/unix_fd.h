// A file descriptor that closes itself, and the read and write loops the
// back end's file and process code share.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "host_core/result.h"

namespace zarn::linux_backend {

inline std::string ErrnoError(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

inline Result<std::size_t> ReadSome(int fd, std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t n = read(fd, buffer, capacity);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return Result<std::size_t>::Fail(ErrnoError("read", errno));
  }
}

inline Status WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Fail(ErrnoError(path, errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return Status::Ok();
}

// close() on Linux releases the descriptor even when it reports an error
// (a late write-back failure, say), which still means the data may be lost.
inline Status CloseReporting(Fd& fd, const std::string& path) {
  if (!fd.valid()) return Status::Ok();
  if (close(fd.release()) != 0) return Status::Fail(ErrnoError(path, errno));
  return Status::Ok();
}

}  // namespace zarn::linux_backend
