/*
 * Verifies detached signatures and computes SHA-256 digests through libsodium. Both entry points
 * initialise the library first and report a failure of that as an error, apart from the outcome of
 * the check itself.
 */
#include "update_library/sodium_crypto.h"

#include <sodium.h>

namespace zarn {
namespace {

constexpr std::string_view kNoSodium = "libsodium could not be initialised";

// Holds one running hash: any number of Add calls in data order, then Finish once, since
// finalising uses up the state.
class SodiumSha256 final : public Sha256 {
 public:
  SodiumSha256() { crypto_hash_sha256_init(&state_); }
  void Add(const std::uint8_t* data, std::size_t size) override {
    crypto_hash_sha256_update(&state_, data, size);
  }
  Sha256Digest Finish() override {
    Sha256Digest digest{};
    crypto_hash_sha256_final(&state_, digest.data());
    return digest;
  }

 private:
  crypto_hash_sha256_state state_{};
};

}  // namespace

Result<bool> SodiumCrypto::SignatureVerifies(const UpdateSignature& signature,
                                             std::string_view message, const UpdatePublicKey& key) {
  // sodium_init is safe to call again and from several threads.
  if (sodium_init() < 0) return Result<bool>::Fail(std::string(kNoSodium));
  // Zero means the signature matches. A mismatch is a successful Result holding false, so callers
  // must test the value as well as the error.
  return crypto_sign_verify_detached(signature.data(),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key.data()) == 0;
}

Result<std::unique_ptr<Sha256>> SodiumCrypto::StartSha256() {
  using R = Result<std::unique_ptr<Sha256>>;
  // A repeated call returns 1, so only negative values count as failure.
  if (sodium_init() < 0) return R::Fail(std::string(kNoSodium));
  return std::unique_ptr<Sha256>(std::make_unique<SodiumSha256>());
}

}  // namespace zarn
