// The updater's HTTP client and crypto, loaded on first use. The module
// (update_module.cpp, with libcurl and libsodium) is embedded in the
// executable and loaded from an in-memory file, so every copy of the
// executable (an installation, the updater's staging copy) carries its own
// and the UI starts without those libraries.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "update_library/update_library.h"
#include "windows_update/update_crypto.h"
#include "windows_update/update_ports.h"

namespace zarn::linux_backend {

class LoadedUpdateLibrary final : public HttpClient, public UpdateCrypto {
 public:
  // Any thread; the first call loads the module.
  Result<std::unique_ptr<HttpResponse>> Get(const HttpRequest& request) override;
  Result<bool> SignatureVerifies(const UpdateSignature& signature, std::string_view message,
                                 const UpdatePublicKey& key) override;
  Result<std::unique_ptr<Sha256>> StartSha256() override;

 private:
  // The library, or why it could not be loaded (asked again on every call).
  Result<UpdateLibrary*> Library();

  std::mutex mutex_;
  UpdateLibrary* library_ = nullptr;
};

}  // namespace zarn::linux_backend
