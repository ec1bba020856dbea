#include "windows_update/update_manifest.h"

#include <algorithm>
#include <vector>

#include "host_core/strict_json.h"
#include "windows_update/update_text.h"

#ifndef ZARN_UPDATE_STATEMENT_TAG
#error "ZARN_UPDATE_STATEMENT_TAG must be set by the build"
#endif
#ifndef ZARN_UPDATE_PUBLIC_KEY
#error "ZARN_UPDATE_PUBLIC_KEY must be set by the build (empty: updates are refused)"
#endif

namespace zarn {
namespace {

constexpr std::string_view kBuildTag = ZARN_UPDATE_STATEMENT_TAG;
constexpr std::string_view kBuildPublicKey = ZARN_UPDATE_PUBLIC_KEY;

static_assert(kBuildTag.size() == kStatementTagLength, "the statement tag has 27 characters");
static_assert(std::all_of(kBuildTag.begin(), kBuildTag.end(),
                          [](char c) { return c > 0x20 && c < 0x7F; }),
              "the statement tag is printable ASCII");
static_assert(kBuildPublicKey.empty() || kBuildPublicKey.size() == 64,
              "the update public key is 64 hexadecimal digits, or empty");

UpdateTrust MakeBuiltInTrust() {
  UpdateTrust trust{.statement_tag = std::string(kBuildTag), .public_key = std::nullopt};
  if (const std::optional<std::vector<std::uint8_t>> key = DecodeHex(kBuildPublicKey);
      key.has_value() && key->size() == 32) {
    UpdatePublicKey bytes{};
    std::copy(key->begin(), key->end(), bytes.begin());
    trust.public_key = bytes;
  }
  return trust;
}

bool ReadStringMember(JsonReader& reader, bool* seen, std::string* out) {
  if (*seen || reader.Peek() != JsonType::kString) return false;
  *seen = true;
  return reader.ReadString(out);
}

}  // namespace

const UpdateTrust& BuiltInUpdateTrust() {
  static const UpdateTrust trust = MakeBuiltInTrust();
  return trust;
}

std::optional<Manifest> DecodeManifest(std::string_view body) {
  JsonReader reader(body);
  if (reader.Peek() != JsonType::kObject || !reader.BeginObject()) return std::nullopt;
  Manifest manifest;
  bool version = false;
  bool size = false;
  bool sha256 = false;
  bool signature = false;
  std::string key;
  while (reader.NextMember(&key)) {
    bool read = false;
    if (key == "version") {
      read = ReadStringMember(reader, &version, &manifest.version);
    } else if (key == "sha256") {
      read = ReadStringMember(reader, &sha256, &manifest.sha256);
    } else if (key == "signature") {
      read = ReadStringMember(reader, &signature, &manifest.signature);
    } else if (key == "size") {
      read = !size && reader.Peek() == JsonType::kNumber && reader.ReadInt64(&manifest.size);
      size = true;
    }
    if (!read) return std::nullopt;  // unknown key, duplicate or wrong type
  }
  if (!reader.ok() || !reader.AtEnd() || !version || !size || !sha256 || !signature) {
    return std::nullopt;
  }
  return manifest;
}

std::string SignedUpdateStatement(std::string_view tag, const Manifest& manifest) {
  std::string statement;
  statement.append(tag).append("\n");
  statement.append(manifest.version).append("\n");
  statement.append(std::to_string(manifest.size)).append("\n");
  statement.append(manifest.sha256).append("\n");
  return statement;
}

Result<ValidManifest> ValidateManifest(std::string_view body, std::string_view running_version,
                                       const UpdateTrust& trust, UpdateCrypto& crypto) {
  using R = Result<ValidManifest>;
  if (body.size() > kMaxManifestBytes) return R::Fail("the manifest is larger than 8192 bytes");
  std::optional<Manifest> manifest = DecodeManifest(body);
  if (!manifest.has_value()) return R::Fail("the manifest does not decode");
  const std::optional<Version> version = ParseVersion(manifest->version);
  if (!version.has_value()) return R::Fail("the manifest's version is not a valid version");
  const std::optional<Version> running = ParseVersion(running_version);
  if (!running.has_value() || *version <= *running) {
    return R::Fail("the manifest's version " + manifest->version + " is not newer");
  }
  if (manifest->size < 1 || manifest->size > kMaxInstallerBytes) {
    return R::Fail("the installer size is out of range");
  }
  if (manifest->sha256.size() != 64) return R::Fail("sha256 is not 64 hexadecimal digits");
  const std::optional<std::vector<std::uint8_t>> digest = DecodeHex(manifest->sha256);
  if (!digest.has_value()) return R::Fail("sha256 is not 64 hexadecimal digits");
  if (manifest->signature.size() != 128) return R::Fail("signature is not 128 hexadecimal digits");
  const std::optional<std::vector<std::uint8_t>> signature = DecodeHex(manifest->signature);
  if (!signature.has_value()) return R::Fail("signature is not 128 hexadecimal digits");
  if (!trust.public_key.has_value()) {
    return R::Fail("this build has no update public key; updates are refused");
  }
  const std::string statement = SignedUpdateStatement(trust.statement_tag, *manifest);
  UpdateSignature signature_bytes{};
  std::copy(signature->begin(), signature->end(), signature_bytes.begin());
  Result<bool> verifies = crypto.SignatureVerifies(signature_bytes, statement, *trust.public_key);
  if (!verifies.ok()) return R::Fail("the signature cannot be checked: " + verifies.error());
  if (!*verifies) return R::Fail("the manifest's signature does not verify");
  ValidManifest valid{.manifest = std::move(*manifest), .version = *version, .digest = {}};
  std::copy(digest->begin(), digest->end(), valid.digest.begin());
  return valid;
}

}  // namespace zarn
