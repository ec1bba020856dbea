#include "update_library/update_library.h"

#include "update_library/sodium_crypto.h"
#include "update_library/update_curl.h"

namespace zarn {
namespace {

class CurlSodiumLibrary final : public UpdateLibrary {
 public:
  HttpClient& http() override { return http_; }
  UpdateCrypto& crypto() override { return crypto_; }

 private:
  CurlHttpClient http_;
  SodiumCrypto crypto_;
};

}  // namespace

UpdateLibrary& SharedUpdateLibrary() {
  // Made once, thread-safely; curl's global set-up runs in its constructor.
  static CurlSodiumLibrary library;
  return library;
}

}  // namespace zarn
