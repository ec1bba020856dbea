#include "windows_app/provider_url.h"

#include <string>

#include "host_core/ascii.h"

namespace zarn {
namespace {

bool IsGithubAppInstallPath(std::string_view path) {
  constexpr std::string_view kStart = "/apps/";
  constexpr std::string_view kEnd = "/installations/new";
  if (path.size() <= 24 || !path.starts_with(kStart) || !path.ends_with(kEnd)) return false;
  const std::string_view slug =
      path.substr(kStart.size(), path.size() - kStart.size() - kEnd.size());
  for (const char c : slug) {
    if (!IsAsciiAlphanumeric(c) && c != '-') return false;
  }
  return true;
}

bool IsAllowedHostAndPath(std::string_view host, std::string_view path,
                          const ProviderHosts& hosts) {
  if (host == hosts.google) return path == "/o/oauth2/v2/auth";
  if (host == hosts.spotify) return path == "/authorize";
  if (host == hosts.github) {
    return path == "/login/oauth/authorize" || IsGithubAppInstallPath(path);
  }
  return false;
}

}  // namespace

std::optional<std::string> AllowedProviderUrl(std::string_view url, const ProviderHosts& hosts) {
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '\\') return std::nullopt;
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || AsciiLower(url.substr(0, colon)) != "https") {
    return std::nullopt;
  }
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  if (rest.find('#') != std::string_view::npos) return std::nullopt;  // even an empty fragment

  const std::size_t authority_end = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, authority_end);
  // A user name or password, a port (even an empty or default one), or an
  // escaped host is never one of ours.
  if (authority.empty() || authority.find_first_of("@:%[]") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string host = AsciiLower(authority);
  const std::string_view after =
      authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);

  std::string_view path = "/";
  if (after.starts_with('/')) path = after.substr(0, after.find('?'));
  if (!IsAllowedHostAndPath(host, path, hosts)) return std::nullopt;
  return "https://" + host + std::string(after);
}

}  // namespace zarn
