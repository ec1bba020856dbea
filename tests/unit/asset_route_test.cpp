#include "windows_app/asset_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zarn {
namespace {

constexpr char kOrigin[] = "https://zarn.app";

// A real entry of the built table, preferring a script.
const AssetEntry& SomeAsset() {
  for (const AssetEntry& entry : AssetTable()) {
    if (entry.content_type == "text/javascript; charset=utf-8") {
      return entry;
    }
  }
  return AssetTable().front();
}

TEST(AssetRouteTest, PrefixIsTheOriginsAssetsPath) {
  EXPECT_EQ(AssetPrefix(kOrigin), "https://zarn.app/assets/");
}

TEST(AssetRouteTest, AnswersAGetForEveryKindOfAssetWithTheAssetHeaders) {
  const std::string prefix = AssetPrefix(kOrigin);
  std::vector<std::string_view> kinds_seen;
  for (const AssetEntry& entry : AssetTable()) {
    if (std::find(kinds_seen.begin(), kinds_seen.end(), entry.content_type) != kinds_seen.end()) {
      continue;
    }
    kinds_seen.push_back(entry.content_type);
    const std::optional<ResourceResponse> response =
        AnswerAssetRequest(prefix, {.url = prefix + std::string(entry.name), .method = "GET"});
    ASSERT_TRUE(response.has_value()) << entry.name;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->reason, "OK");
    // Served from the table itself, not a copy.
    EXPECT_EQ(response->body.data(), entry.body.data());
    EXPECT_EQ(response->body.size(), entry.body.size());
    EXPECT_EQ(response->headers, "Content-Type: " + std::string(entry.content_type) +
                                     "\r\nContent-Length: " + std::to_string(entry.body.size()) +
                                     "\r\nX-Content-Type-Options: nosniff\r\n"
                                     "Cache-Control: public, max-age=31536000, immutable\r\n"
                                     "X-Zarn-Asset: embedded\r\n");
  }
  EXPECT_FALSE(kinds_seen.empty());
}

struct RouteCase {
  std::string name;
  std::string url;  // "{asset}" stands for a real asset name
  std::string method;
  bool answered;
};

class AssetRouteMatchTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(AssetRouteMatchTest, AnswersOnlyExactGetsUnderThePrefix) {
  const RouteCase& c = GetParam();
  std::string url = c.url;
  url.replace(url.find("{asset}"), 7, SomeAsset().name);
  const AssetEntry* entry = MatchAssetRequest(AssetPrefix(kOrigin), url, c.method);
  EXPECT_EQ(entry, c.answered ? &SomeAsset() : nullptr) << url << " " << c.method;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetRouteMatchTest,
    ::testing::Values(
        RouteCase{"Get", "https://zarn.app/assets/{asset}", "GET", true},
        RouteCase{"Head", "https://zarn.app/assets/{asset}", "HEAD", false},
        RouteCase{"Post", "https://zarn.app/assets/{asset}", "POST", false},
        RouteCase{"LowerCaseGet", "https://zarn.app/assets/{asset}", "get", false},
        RouteCase{"QueryString", "https://zarn.app/assets/{asset}?v=2", "GET", false},
        RouteCase{"Fragment", "https://zarn.app/assets/{asset}#x", "GET", false},
        RouteCase{"DotDot", "https://zarn.app/assets/../assets/{asset}", "GET", false},
        RouteCase{"EncodedDots", "https://zarn.app/assets/%2e%2e/assets/{asset}", "GET", false},
        RouteCase{"Dot", "https://zarn.app/assets/./{asset}", "GET", false},
        RouteCase{"Subfolder", "https://zarn.app/assets/x/{asset}", "GET", false},
        RouteCase{"OriginWithPort", "https://zarn.app:8443/assets/{asset}", "GET", false},
        RouteCase{"OriginWithLetter", "https://zarn.apps/assets/{asset}", "GET", false},
        RouteCase{"OtherHost", "https://other.example/assets/{asset}", "GET", false},
        RouteCase{"PlainHttp", "http://zarn.app/assets/{asset}", "GET", false},
        RouteCase{"CapitalPath", "https://zarn.app/Assets/{asset}", "GET", false},
        RouteCase{"NoSlash", "https://zarn.app/assets{asset}", "GET", false},
        RouteCase{"NotInTable", "https://zarn.app/assets/missing-{asset}", "GET", false}),
    [](const ::testing::TestParamInfo<RouteCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace zarn
