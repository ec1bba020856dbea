/*
 * Feeds addresses to AllowedProviderUrl and checks which of them are accepted and in what form
 * they come back. The function takes an address and a ProviderHosts and answers an optional
 * string, which is empty for a refused address. A table-driven test looks just at whether there is
 * an answer, using the default hosts. Two plain tests then replace the hosts and compare the
 * returned text.
 */
#include "windows_app/provider_url.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zarn {
namespace {

struct ProviderCase {
  std::string url;
  // True when an answer is expected. What that answer says is left to the lower-casing test below.
  bool allowed;
};

// Carries nothing but the parameter. GoogleTest registers these runs as "Cases/ProviderUrlTest",
// so the plain TESTs below can use the same suite name without clashing with this fixture.
class ProviderUrlTest : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(ProviderUrlTest, AllowsOnlyTheSignInAddresses) {
  // The address is printed on failure because the two compared values are plain booleans.
  EXPECT_EQ(AllowedProviderUrl(GetParam().url, ProviderHosts{}).has_value(), GetParam().allowed)
      << GetParam().url;
}

// Many refused addresses differ from an accepted one in a single spot, so a failure points at one
// rule. Port 443 is refused although it is the https default, and %61uth is refused although it
// decodes to auth: the text counts as written. One refused host near the end looks in print just
// like accounts.google.com; retyping it in plain ASCII would make it an accepted address and fail
// the test.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProviderUrlTest,
    ::testing::Values(
        ProviderCase{"https://accounts.google.com/o/oauth2/v2/auth", true},
        ProviderCase{"https://accounts.google.com/o/oauth2/v2/auth?client_id=a&scope=b%20c", true},
        ProviderCase{"https://ACCOUNTS.Google.com/o/oauth2/v2/auth?x=1", true},
        ProviderCase{"https://accounts.spotify.com/authorize?response_type=code", true},
        ProviderCase{"https://github.com/login/oauth/authorize?client_id=1", true},
        ProviderCase{"https://github.com/apps/zarn-office/installations/new", true},
        ProviderCase{"https://github.com/apps/a/installations/new?state=x", true},
        // Fragment, port, user name, password, scheme.
        ProviderCase{"https://accounts.google.com/o/oauth2/v2/auth#x", false},
        ProviderCase{"https://accounts.google.com/o/oauth2/v2/auth?a=1#", false},
        ProviderCase{"https://accounts.google.com:8443/o/oauth2/v2/auth", false},
        ProviderCase{"https://accounts.google.com:443/o/oauth2/v2/auth", false},
        ProviderCase{"https://user@accounts.google.com/o/oauth2/v2/auth", false},
        ProviderCase{"https://user:pw@accounts.google.com/o/oauth2/v2/auth", false},
        ProviderCase{"http://accounts.google.com/o/oauth2/v2/auth", false},
        ProviderCase{"javascript:alert(1)//accounts.google.com/o/oauth2/v2/auth", false},
        ProviderCase{"https:accounts.google.com/o/oauth2/v2/auth", false},
        // Hosts and paths compared exactly.
        ProviderCase{"https://accounts.google.com.evil.example/o/oauth2/v2/auth", false},
        ProviderCase{"https://evil.example/o/oauth2/v2/auth?https://accounts.google.com", false},
        ProviderCase{"https://accounts.google.com./o/oauth2/v2/auth", false},
        ProviderCase{"https://accounts.google.com/o/oauth2/v2/auth/", false},
        ProviderCase{"https://accounts.google.com/o/oauth2/v2/./auth", false},
        ProviderCase{"https://accounts.google.com/o/oauth2/v2/%61uth", false},
        ProviderCase{"https://accounts.google.com/authorize", false},
        ProviderCase{"https://accounts.spotify.com/", false},
        ProviderCase{"https://accounts.spotify.com?authorize", false},
        ProviderCase{"https://github.com/login/oauth/authorize/../x", false},
        ProviderCase{"https://api.github.com/login/oauth/authorize", false},
        // The GitHub app slug.
        ProviderCase{"https://github.com/apps//installations/new", false},
        ProviderCase{"https://github.com/apps/a/b/installations/new", false},
        ProviderCase{"https://github.com/apps/a_b/installations/new", false},
        ProviderCase{"https://github.com/apps/a%2fb/installations/new", false},
        ProviderCase{"https://github.com/apps/x/installations/new/", false},
        // What browsers read differently from a plain reading.
        ProviderCase{"https://evil.example\\@accounts.google.com/o/oauth2/v2/auth", false},
        ProviderCase{"https://accounts.google.com\\o\\oauth2\\v2\\auth", false},
        ProviderCase{" https://accounts.google.com/o/oauth2/v2/auth", false},
        ProviderCase{"https://accounts.google.com/o/oauth2/v2/auth?a=\tb", false},
        ProviderCase{"https://accounts.goog%6Ce.com/o/oauth2/v2/auth", false},
        ProviderCase{"https://accounts.gооgle.com/o/oauth2/v2/auth", false},
        ProviderCase{"", false}));

TEST(ProviderUrlTest, HostsAreConfiguration) {
  const ProviderHosts hosts{
      .google = "sso.example.test", .spotify = "s.example.test", .github = "git.example.test"};
  EXPECT_TRUE(AllowedProviderUrl("https://sso.example.test/o/oauth2/v2/auth", hosts));
  EXPECT_TRUE(AllowedProviderUrl("https://git.example.test/login/oauth/authorize", hosts));
  // The given hosts replace the defaults and are not added to them, so the usual Google host is
  // now refused.
  EXPECT_FALSE(AllowedProviderUrl("https://accounts.google.com/o/oauth2/v2/auth", hosts));
}

TEST(ProviderUrlTest, AnswersTheAddressWithSchemeAndHostLowerCased) {
  // Just the scheme and host are folded. The query A=B and the slug Zarn-Office keep their
  // capitals, since paths and queries can be case-sensitive.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://accounts.google.com/o/oauth2/v2/auth?A=B",
       "https://accounts.google.com/o/oauth2/v2/auth?A=B"},
      {"HTTPS://accounts.google.com/o/oauth2/v2/auth",
       "https://accounts.google.com/o/oauth2/v2/auth"},
      {"hTtPs://ACCOUNTS.Spotify.COM/authorize?X=Y", "https://accounts.spotify.com/authorize?X=Y"},
      {"https://GitHub.com/apps/Zarn-Office/installations/new",
       "https://github.com/apps/Zarn-Office/installations/new"},
  };
  for (const auto& [url, opened] : cases) {
    // An empty optional never equals a string, so a refused address fails here too.
    EXPECT_EQ(AllowedProviderUrl(url, ProviderHosts{}), opened) << url;
  }
}

}  // namespace
}  // namespace zarn
