// The updater's cryptography on libsodium.
#pragma once

#include <memory>
#include <string_view>

#include "windows_update/update_crypto.h"

namespace zarn {

class SodiumCrypto final : public UpdateCrypto {
 public:
  // Any thread.
  Result<bool> SignatureVerifies(const UpdateSignature& signature, std::string_view message,
                                 const UpdatePublicKey& key) override;
  Result<std::unique_ptr<Sha256>> StartSha256() override;
};

}  // namespace zarn
