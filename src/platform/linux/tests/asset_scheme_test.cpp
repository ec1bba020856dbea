#include "platform/linux/asset_scheme.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/linux/webkit_web_view.h"
#include "windows_app/asset_route.h"
#include "windows_app/asset_table.h"

namespace zarn::linux_backend {
namespace {

TEST(AssetSchemeUri, CarriesEveryNameThroughTheUrlUnchanged) {
  for (const std::string name :
       {"index-p-gzJKk1.js", "zh-TW-RAJ6MFWO-7VEAfRXH.js", "a b%c", "x?y#z", "caf\xc3\xa9.css"}) {
    const std::string uri = AssetSchemeUri(name);
    EXPECT_TRUE(uri.starts_with("zarn-asset://bundle/")) << uri;
    // Only characters a URL parser leaves alone.
    EXPECT_EQ(uri.find_first_of("?# \x7f"), std::string::npos) << uri;
    EXPECT_EQ(AssetNameFromSchemeUri(uri), name) << uri;
  }
}

TEST(AssetNameFromSchemeUri, RejectsWhatItDidNotMake) {
  struct Case {
    const char* uri;
  } cases[] = {
      {"zarn-asset://bundle/"},       {"zarn-asset://other/a.js"},
      {"https://x/assets/a.js"},      {"zarn-asset://bundle/a.js?v=1"},
      {"zarn-asset://bundle/a.js#f"}, {"zarn-asset://bundle/dir/a.js"},
      {"zarn-asset://bundle/a%2"},    {"zarn-asset://bundle/a%zz.js"},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetNameFromSchemeUri(c.uri), std::nullopt) << c.uri;
}

TEST(RewriteAssetRequest, SendsOnlyGetsOfTableNamesToTheScheme) {
  if (AssetTable().empty()) GTEST_SKIP() << "the asset table of this build is empty";
  const std::string name(AssetTable().front().name);
  const std::string prefix = AssetPrefix("https://office.example");
  EXPECT_EQ(RewriteAssetRequest(prefix, prefix + name, "GET"), AssetSchemeUri(name));

  struct Case {
    std::string uri;
    std::string method;
  } to_network[] = {
      {prefix + name, "HEAD"},
      {prefix + name, "POST"},
      {prefix + name, "get"},
      {prefix + name + "?v=1", "GET"},
      {prefix + "no-such-asset.js", "GET"},
      {"https://office.example.evil/assets/" + name, "GET"},
      {"http://office.example/assets/" + name, "GET"},
  };
  for (const Case& c : to_network) {
    EXPECT_EQ(RewriteAssetRequest(prefix, c.uri, c.method), std::nullopt)
        << c.method << " " << c.uri;
  }
}

TEST(ParseHeaderLines, ReadsTheAssetHeaderBlock) {
  const AssetEntry entry{"a.css", "text/css; charset=utf-8", "body{}"};
  const auto headers = ParseHeaderLines(AssetResponse(entry).headers);
  ASSERT_EQ(headers.size(), 5u);
  EXPECT_EQ(headers[0],
            (std::pair<std::string, std::string>{"Content-Type", "text/css; charset=utf-8"}));
  EXPECT_EQ(headers[1], (std::pair<std::string, std::string>{"Content-Length", "6"}));
  EXPECT_EQ(headers[3].second, "public, max-age=31536000, immutable");
  EXPECT_EQ(headers[4], (std::pair<std::string, std::string>{"X-Zarn-Asset", "embedded"}));
}

TEST(ParseHeaderLines, ToleratesBareLineFeedsAndSkipsLinesWithoutAName) {
  const auto headers = ParseHeaderLines("A:  1 \nnot a header\r\n: orphan\r\nB:2:3");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0], (std::pair<std::string, std::string>{"A", "1"}));
  EXPECT_EQ(headers[1], (std::pair<std::string, std::string>{"B", "2:3"}));
}

TEST(BrowserArgumentsDisableGpu, LooksForTheWholeSwitch) {
  struct Case {
    const char* arguments;
    bool disables;
  } cases[] = {
      {"--disable-features=msWebOOUI,msPdfOOUI", false},
      {"--disable-features=msWebOOUI,msPdfOOUI --disable-gpu", true},
      {"--disable-gpu", true},
      {"--disable-gpu-compositing", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BrowserArgumentsDisableGpu(c.arguments), c.disables) << c.arguments;
  }
}

}  // namespace
}  // namespace zarn::linux_backend
