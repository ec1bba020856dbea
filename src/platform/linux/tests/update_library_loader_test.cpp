#include "platform/linux/update_library_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "windows_update/update_text.h"

namespace zarn::linux_backend {
namespace {

template <typename Bytes>
Bytes FromHex(std::string_view hex) {
  Bytes bytes{};
  const auto decoded = DecodeHex(hex);
  EXPECT_TRUE(decoded.has_value() && decoded->size() == bytes.size()) << hex;
  if (decoded.has_value()) {
    std::copy_n(decoded->begin(), std::min(bytes.size(), decoded->size()), bytes.begin());
  }
  return bytes;
}

// The embedded module loads from memory and answers with the real
// algorithms: the published SHA-256 and Ed25519 (RFC 8032, test 1) vectors.
TEST(LoadedUpdateLibraryTest, HashesAndVerifiesThroughTheEmbeddedModule) {
  LoadedUpdateLibrary library;

  Result<std::unique_ptr<Sha256>> hash = library.StartSha256();
  ASSERT_TRUE(hash.ok()) << hash.error();
  (*hash)->Add(reinterpret_cast<const std::uint8_t*>("ab"), 2);
  (*hash)->Add(reinterpret_cast<const std::uint8_t*>("c"), 1);
  const Sha256Digest digest = (*hash)->Finish();
  EXPECT_EQ(LowerHex(digest.data(), digest.size()),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  const auto key =
      FromHex<UpdatePublicKey>("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
  const auto signature = FromHex<UpdateSignature>(
      "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
      "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
  struct Case {
    std::string_view message;
    bool flip_signature_bit;
    bool verifies;
  };
  for (const Case& c : {Case{"", false, true}, Case{"x", false, false}, Case{"", true, false}}) {
    UpdateSignature given = signature;
    if (c.flip_signature_bit) given[10] ^= 0x01;
    Result<bool> verifies = library.SignatureVerifies(given, c.message, key);
    ASSERT_TRUE(verifies.ok()) << verifies.error();
    EXPECT_EQ(*verifies, c.verifies) << "message \"" << c.message << "\"";
  }
}

}  // namespace
}  // namespace zarn::linux_backend
