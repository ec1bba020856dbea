// The installer is accepted only when its length and SHA-256 digest match
// the signed manifest exactly. The body is hashed while it is written, in
// 64 KiB steps, so it is never held in memory whole; the same rules check a
// file on disk just before it is run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host_core/result.h"
#include "windows_update/update_crypto.h"
#include "windows_update/update_manifest.h"
#include "windows_update/update_ports.h"

namespace zarn {

inline constexpr std::size_t kInstallerReadBytes = 65536;
inline constexpr std::string_view kUnexpectedInstallerSize = "Unexpected installer size";
inline constexpr std::string_view kInstallerVerificationFailed = "Installer verification failed";

// Consumes `body` into `file` and closes the file on every path. More bytes
// than `size` fail before the excess is written.
Status DownloadInstaller(ByteSource& body, OutputFile& file, std::uint64_t size,
                         const Sha256Digest& digest, UpdateCrypto& crypto);

// The same rules over an open file, without writing.
Status VerifyInstallerFile(ByteSource& file, std::uint64_t size, const Sha256Digest& digest,
                           UpdateCrypto& crypto);

}  // namespace zarn
