// Shared fixtures of the updater's unit tests: a signer with a key pair of
// its own (never the build's key), manifest texts, and an enrolled
// installation on the fake file tree.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fake/fake_update_ports.h"
#include "update_library/sodium_crypto.h"
#include "windows_update/update_manifest.h"
#include "windows_update/update_text.h"

namespace zarn::testing {

// ManifestFor signs this tag into the statement and the constructor puts the same tag into the
// trust, so both sides agree on it.
inline constexpr char kTestTag[] = "zarn-windows-x64-install-v1";

// The static local is built on the first call and then shared by the whole test process, so tests
// get the same object by reference and must not delete it.
inline UpdateCrypto& Crypto() {
  static SodiumCrypto crypto;
  return crypto;
}

// Crypto whose library could not be loaded.
class UnavailableCrypto final : public UpdateCrypto {
 public:
  // The failure is a failed Result, not a Result holding false, so a test can tell "could not
  // check" from "does not match".
  Result<bool> SignatureVerifies(const UpdateSignature&, std::string_view,
                                 const UpdatePublicKey&) override {
    return Result<bool>::Fail("the library is missing");
  }
  Result<std::unique_ptr<Sha256>> StartSha256() override {
    return Result<std::unique_ptr<Sha256>>::Fail("the library is missing");
  }
};

// Calls libsodium directly instead of going through Crypto(), so an expected digest does not come
// from the class being tested. The 32 bytes become 64 hex characters.
inline std::string Sha256Hex(std::string_view data) {
  std::array<std::uint8_t, 32> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(data.data()),
                     data.size());
  return LowerHex(digest.data(), digest.size());
}

inline std::array<std::uint8_t, 32> Sha256Of(std::string_view data) {
  std::array<std::uint8_t, 32> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(data.data()),
                     data.size());
  return digest;
}

// Each instance makes a fresh key pair, so a manifest signed by one TestSigner does not verify
// against the trust() of another.
class TestSigner {
 public:
  TestSigner() {
    // sodium_init returns 1 when the library is already initialised, so a second signer in the
    // same process is fine and only a negative result aborts. It has to run before the key pair is
    // made.
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(public_key_.data(), secret_key_.data());
    trust_.statement_tag = kTestTag;
    trust_.public_key = public_key_;
  }
  const UpdateTrust& trust() const { return trust_; }

  // The length output may be null because a detached Ed25519 signature always has
  // crypto_sign_BYTES, that is 64, bytes. The result is 128 hex characters.
  std::string Sign(std::string_view statement) const {
    std::array<std::uint8_t, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(statement.data()), statement.size(),
                         secret_key_.data());
    return LowerHex(signature.data(), signature.size());
  }

  // A manifest whose signature covers exactly these fields.
  std::string ManifestFor(const std::string& version, std::int64_t size,
                          const std::string& sha256) const {
    // The signature stays empty here because the signed statement is built before the signature
    // exists.
    const Manifest fields{.version = version, .size = size, .sha256 = sha256, .signature = {}};
    return ManifestJson(version, size, sha256, Sign(SignedUpdateStatement(kTestTag, fields)));
  }
  // Size and digest come from the same bytes, so changing the installer after this call makes it
  // disagree with the manifest.
  std::string ManifestForInstaller(const std::string& version, std::string_view installer) const {
    return ManifestFor(version, static_cast<std::int64_t>(installer.size()), Sha256Hex(installer));
  }

  // Takes the signature as given, so a test can pair fields with a signature that does not cover
  // them. Nothing is escaped: a quote or backslash in an argument would break the JSON.
  static std::string ManifestJson(const std::string& version, std::int64_t size,
                                  const std::string& sha256, const std::string& signature) {
    return R"({"version":")" + version + R"(","size":)" + std::to_string(size) + R"(,"sha256":")" +
           sha256 + R"(","signature":")" + signature + R"("})";
  }

 private:
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> public_key_{};
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret_key_{};
  UpdateTrust trust_;
};

inline constexpr char kInstallDir[] = "/opt/zarn";
// Repeats kInstallDir literally, so the two must change together: MakeInstallation puts the marker
// and version files in kInstallDir, beside this executable.
inline constexpr char kExecutable[] = "/opt/zarn/zarn.exe";
inline constexpr char kDataRoot[] = "/home/user/.local/share";
inline constexpr char kUpdatesDir[] = "/home/user/.local/share/Zarn/updates";
inline constexpr char kMarkerText[] = "Zarn Windows x64 installation";

// The executable, the marker and the installed version, as the Windows
// installer leaves them.
inline void MakeInstallation(fake::FakeUpdateSystem& system) {
  system.executable_path = kExecutable;
  system.AddFile(kExecutable, "the app itself");
  // The file ends in CR LF while kMarkerText does not, so code that compares the two has to allow
  // for the line ending.
  system.AddFile(std::string(kInstallDir) + "/windows-channel.txt",
                 std::string(kMarkerText) + "\r\n");
  system.AddFile(std::string(kInstallDir) + "/windows-version.txt", "0.2.6\r\n");
}

}  // namespace zarn::testing
