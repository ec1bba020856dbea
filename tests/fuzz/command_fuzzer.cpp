// libFuzzer target: the page's Command decoder (and the JSON string writer
// the host uses to answer the page). A crash, a sanitizer report or a
// failed check below is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host_core/strict_json.h"
#include "windows_app/bridge_codec.h"
#include "windows_app/provider_url.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const std::optional<zarn::Command> command = zarn::DecodeCommand(text)) {
    // What was accepted means one thing: its canonical text decodes to it.
    const std::string canonical = zarn::EncodeCommand(*command);
    Check(zarn::DecodeCommand(canonical) == command);
    // A Command is never also a TrayState (those carry no "cmd").
    Check(!zarn::DecodeTrayState(text).has_value());
    if (const auto* provider = std::get_if<zarn::OpenProvider>(&*command)) {
      if (const auto url = zarn::AllowedProviderUrl(provider->url, zarn::ProviderHosts{})) {
        Check(url->starts_with("https://"));
        Check(url->find('#') == std::string::npos);
        Check(url->find('@') == std::string::npos);
      }
    }
  }

  // Any bytes become a JSON string that reads back, and re-writing what was
  // read gives the same text.
  const std::string literal = zarn::JsonStringLiteral(text);
  zarn::JsonReader reader(literal);
  std::string read_back;
  Check(reader.ReadString(&read_back) && reader.AtEnd());
  Check(zarn::JsonStringLiteral(read_back) == literal);
  return 0;
}
