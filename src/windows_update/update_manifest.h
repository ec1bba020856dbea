// The update manifest: a small JSON object announcing a release, decoded
// strictly and trusted only through the Ed25519 signature over the signed
// update statement.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host_core/result.h"
#include "windows_update/update_crypto.h"
#include "windows_update/update_version.h"

namespace zarn {

inline constexpr std::size_t kMaxManifestBytes = 8192;
inline constexpr std::int64_t kMaxInstallerBytes = std::int64_t{128} * 1024 * 1024;
inline constexpr std::size_t kStatementTagLength = 27;

// The release signer's half of the trust: the statement tag it writes and
// the public key of the private key it signs with.
struct UpdateTrust {
  std::string statement_tag;
  std::optional<UpdatePublicKey> public_key;  // none: every manifest is refused
};

// The build's own trust settings (the build settings behind them are
// ZARN_UPDATE_STATEMENT_TAG and ZARN_UPDATE_PUBLIC_KEY).
const UpdateTrust& BuiltInUpdateTrust();

// The JSON object as written.
struct Manifest {
  std::string version;
  std::int64_t size = 0;
  std::string sha256;
  std::string signature;
};

// Every key exactly once, no other key, the right JSON types, nothing but
// white space after the object.
std::optional<Manifest> DecodeManifest(std::string_view body);

// tag LF version LF size LF sha256 LF, with the manifest's own text (the
// digest's letter case included).
std::string SignedUpdateStatement(std::string_view tag, const Manifest& manifest);

struct ValidManifest {
  Manifest manifest;
  Version version;
  Sha256Digest digest{};
};

// The whole rule set: size of the body, strict decoding, a version newer
// than `running_version`, the installer size range, the digest and the
// signature. The failure says which rule failed, for the log.
Result<ValidManifest> ValidateManifest(std::string_view body, std::string_view running_version,
                                       const UpdateTrust& trust, UpdateCrypto& crypto);

}  // namespace zarn
