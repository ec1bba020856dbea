// libFuzzer target: the update manifest's strict decoder and the whole
// validation with the development key. A crash, a sanitizer report or a
// failed check below is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "update_library/sodium_crypto.h"
#include "windows_app/bridge_codec.h"
#include "windows_update/update_manifest.h"
#include "windows_update/update_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Encode(const zarn::Manifest& m) {
  return "{\"version\":" + zarn::JsonStringLiteral(m.version) +
         ",\"size\":" + std::to_string(m.size) +
         ",\"sha256\":" + zarn::JsonStringLiteral(m.sha256) +
         ",\"signature\":" + zarn::JsonStringLiteral(m.signature) + "}";
}

bool Same(const zarn::Manifest& a, const zarn::Manifest& b) {
  return a.version == b.version && a.size == b.size && a.sha256 == b.sha256 &&
         a.signature == b.signature;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zarn::UpdateTrust& trust = zarn::BuiltInUpdateTrust();
  static zarn::SodiumCrypto crypto;

  const std::optional<zarn::Manifest> decoded = zarn::DecodeManifest(text);
  if (decoded.has_value()) {
    // What was accepted means one thing: its canonical text decodes to it.
    const std::optional<zarn::Manifest> again = zarn::DecodeManifest(Encode(*decoded));
    Check(again.has_value() && Same(*again, *decoded));
  }

  const zarn::Result<zarn::ValidManifest> valid =
      zarn::ValidateManifest(text, "0.0.0", trust, crypto);
  if (!valid.ok()) return 0;
  // Only a decodable manifest within the size limit is ever trusted.
  Check(decoded.has_value() && size <= zarn::kMaxManifestBytes);
  const zarn::ValidManifest& v = valid.value();
  Check(Same(v.manifest, *decoded));
  Check(v.manifest.size >= 1 && v.manifest.size <= zarn::kMaxInstallerBytes);
  const std::optional<std::vector<std::uint8_t>> digest = zarn::DecodeHex(v.manifest.sha256);
  Check(digest.has_value() && digest->size() == v.digest.size() &&
        std::equal(digest->begin(), digest->end(), v.digest.begin()));
  // The signature binds the statement tag and the version: another tag, or
  // an app already at that version, refuses the same text.
  zarn::UpdateTrust other = trust;
  other.statement_tag[0] = other.statement_tag[0] == 'x' ? 'y' : 'x';
  Check(!zarn::ValidateManifest(text, "0.0.0", other, crypto).ok());
  Check(!zarn::ValidateManifest(text, v.manifest.version, trust, crypto).ok());
  return 0;
}
