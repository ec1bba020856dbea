// libFuzzer target: the page's TrayState decoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "windows_app/bridge_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<zarn::TrayState> state = zarn::DecodeTrayState(text)) {
    if (zarn::DecodeTrayState(zarn::EncodeTrayState(*state)) != state) std::abort();
  }
  return 0;
}
