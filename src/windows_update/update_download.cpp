#include "windows_update/update_download.h"

#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

Status WriteAll(OutputFile& file, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    Result<std::size_t> written = file.Write(data, size);
    if (!written.ok()) return written.status();
    if (*written == 0 || *written > size) return Status::Fail("the installer file took no data");
    data += *written;
    size -= *written;
  }
  return Status::Ok();
}

// The shared loop; `file` is null when only verifying.
Status Consume(ByteSource& source, OutputFile* file, std::uint64_t size, const Sha256Digest& digest,
               UpdateCrypto& crypto) {
  Result<std::unique_ptr<Sha256>> hash = crypto.StartSha256();
  if (!hash.ok()) return Status::Fail("the installer cannot be hashed: " + hash.error());
  std::vector<std::uint8_t> buffer(kInstallerReadBytes);
  std::uint64_t total = 0;
  for (;;) {
    Result<std::size_t> read = source.Read(buffer.data(), buffer.size());
    if (!read.ok()) return read.status();
    const std::size_t n = *read;
    if (n == 0) {
      if (total != size || !SameDigest((*hash)->Finish(), digest)) {
        return Status::Fail(std::string(kInstallerVerificationFailed));
      }
      return Status::Ok();
    }
    if (n > buffer.size() || total + n > size) {
      return Status::Fail(std::string(kUnexpectedInstallerSize));
    }
    (*hash)->Add(buffer.data(), n);
    if (file != nullptr) {
      if (Status written = WriteAll(*file, buffer.data(), n); !written.ok()) return written;
    }
    total += n;
  }
}

}  // namespace

Status DownloadInstaller(ByteSource& body, OutputFile& file, std::uint64_t size,
                         const Sha256Digest& digest, UpdateCrypto& crypto) {
  Status result = Consume(body, &file, size, digest, crypto);
  Status closed = file.Close();
  if (result.ok() && !closed.ok()) return closed;
  return result;
}

Status VerifyInstallerFile(ByteSource& file, std::uint64_t size, const Sha256Digest& digest,
                           UpdateCrypto& crypto) {
  return Consume(file, nullptr, size, digest, crypto);
}

}  // namespace zarn
