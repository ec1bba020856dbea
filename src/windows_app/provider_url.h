// The sign-in addresses the page may open in the system browser
// (Command "openProvider"): a few fixed paths on three providers' hosts.
#pragma once

#include <string>
#include <string_view>

namespace zarn {

// The providers' hosts are configuration; these are the public services'.
struct ProviderHosts {
  std::string google = "accounts.google.com";
  std::string spotify = "accounts.spotify.com";
  std::string github = "github.com";
};

// https, no user name or password, no port, no fragment (a query is
// allowed), and one of the allowed host + path pairs. URLs a browser would
// read differently from a plain reading (backslashes, whitespace, control or
// non-ASCII characters, percent escapes in the host, dot segments) are
// refused rather than normalised, so what is checked is what is opened.
bool IsAllowedProviderUrl(std::string_view url, const ProviderHosts& hosts);

}  // namespace zarn
