#include "platform/linux/asset_scheme.h"

#include "host_core/ascii.h"
#include "windows_app/asset_route.h"

namespace zarn::linux_backend {
namespace {

constexpr std::string_view kBase = "zarn-asset://bundle/";

bool Unreserved(char c) {
  return IsAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string AssetSchemeUri(std::string_view name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string uri(kBase);
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (Unreserved(c)) {
      uri += c;
    } else {
      uri += '%';
      uri += kDigits[byte >> 4];
      uri += kDigits[byte & 0xF];
    }
  }
  return uri;
}

std::optional<std::string> AssetNameFromSchemeUri(std::string_view uri) {
  if (!uri.starts_with(kBase)) return std::nullopt;
  const std::string_view encoded = uri.substr(kBase.size());
  if (encoded.empty()) return std::nullopt;
  std::string name;
  name.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c == '%') {
      if (i + 2 >= encoded.size()) return std::nullopt;
      const int high = HexDigitValue(encoded[i + 1]);
      const int low = HexDigitValue(encoded[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      name += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (Unreserved(c)) {
      name += c;
    } else {
      // A query, fragment or path separator was never part of a name we made.
      return std::nullopt;
    }
  }
  return name;
}

std::optional<std::string> RewriteAssetRequest(std::string_view prefix, std::string_view uri,
                                               std::string_view method) {
  const AssetEntry* entry = MatchAssetRequest(prefix, uri, method);
  if (entry == nullptr) return std::nullopt;
  return AssetSchemeUri(entry->name);
}

std::vector<std::pair<std::string, std::string>> ParseHeaderLines(std::string_view lines) {
  std::vector<std::pair<std::string, std::string>> headers;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    std::string_view line = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, colon));
    if (name.empty()) continue;
    headers.emplace_back(std::string(name), std::string(Trim(line.substr(colon + 1))));
  }
  return headers;
}

}  // namespace zarn::linux_backend
