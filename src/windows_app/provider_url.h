// The sign-in addresses the page may open in the system browser
// (Command "openProvider"): a few fixed paths on three providers' hosts.
#pragma once

#include <optional>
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
// allowed), and one of the allowed host + path pairs. Scheme and host are
// read without regard to case, as a URL parser reads them, and the answer is
// the address as such a parser writes it: scheme and host lower-cased, path
// and query unchanged; that is the text the external opener's exact prefix
// test sees and the browser is given. URLs a browser would read differently
// from a plain reading (backslashes, whitespace, control or non-ASCII
// characters, percent escapes in the host, dot segments) are refused rather
// than normalised, so what is checked is what is opened. Nothing when the
// address is not allowed.
std::optional<std::string> AllowedProviderUrl(std::string_view url, const ProviderHosts& hosts);

}  // namespace zarn
