// The updater's cryptography: Ed25519 signature checks and SHA-256. A port,
// because the libraries behind it are loaded only when an update check or
// updater mode first needs them, never with the UI. May be called from the
// update-check worker thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "host_core/result.h"

namespace zarn {

using Sha256Digest = std::array<std::uint8_t, 32>;
using UpdatePublicKey = std::array<std::uint8_t, 32>;
using UpdateSignature = std::array<std::uint8_t, 64>;

// SHA-256 over data given in steps.
class Sha256 {
 public:
  virtual ~Sha256() = default;
  virtual void Add(const std::uint8_t* data, std::size_t size) = 0;
  // Once, after the last Add.
  virtual Sha256Digest Finish() = 0;
};

class UpdateCrypto {
 public:
  virtual ~UpdateCrypto() = default;
  // Whether `signature` is `key`'s Ed25519 signature of `message`; fails
  // only when the check itself cannot run.
  virtual Result<bool> SignatureVerifies(const UpdateSignature& signature, std::string_view message,
                                         const UpdatePublicKey& key) = 0;
  virtual Result<std::unique_ptr<Sha256>> StartSha256() = 0;
};

// Equal digests, compared in time independent of where they differ.
bool SameDigest(const Sha256Digest& a, const Sha256Digest& b);

}  // namespace zarn
