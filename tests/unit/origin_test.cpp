#include "host_core/origin.h"

#include <gtest/gtest.h>

#include <string>

namespace zarn {
namespace {

struct OriginCase {
  std::string value;
  bool allowed;
};

class OriginSettingTest : public ::testing::TestWithParam<OriginCase> {};

TEST_P(OriginSettingTest, AllowsOnlyPlainHttpsOrLoopbackHttpOrigins) {
  const OriginCase& c = GetParam();
  const Status status = ValidateOrigin(c.value);
  EXPECT_EQ(status.ok(), c.allowed) << c.value;
  // The reason is read only after a refusal, and it must not be empty, since it is all that
  // explains to a user what is wrong with the value.
  if (!status.ok()) {
    EXPECT_FALSE(status.error().empty()) << c.value;
  }
}

INSTANTIATE_TEST_SUITE_P(Allowed, OriginSettingTest,
                         ::testing::Values(OriginCase{"https://zarn.app", true},
                                           OriginCase{"https://office.example-corp.com", true},
                                           OriginCase{"https://xn--bcher-kva.example", true},
                                           OriginCase{"https://zarn.app:8443", true},
                                           OriginCase{"https://10.0.0.1", true},
                                           OriginCase{"https://[::1]", true},
                                           OriginCase{"http://127.0.0.1:8750", true},
                                           OriginCase{"http://127.1.2.3", true},
                                           OriginCase{"http://127.255.255.255:1", true},
                                           OriginCase{"http://[::1]:8750", true},
                                           OriginCase{"http://localhost", true},
                                           OriginCase{"http://localhost:65535", true}));

INSTANTIATE_TEST_SUITE_P(
    Rejected, OriginSettingTest,
    ::testing::Values(
        OriginCase{"", false},
        // http only for loopback hosts.
        OriginCase{"http://zarn.app", false}, OriginCase{"http://10.0.0.1", false},
        OriginCase{"http://128.0.0.1", false}, OriginCase{"http://localhost.evil.example", false},
        OriginCase{"http://127.0.0.1.evil.example", false}, OriginCase{"http://[::2]", false},
        // Nothing but scheme, host and port.
        OriginCase{"https://zarn.app/", false}, OriginCase{"https://zarn.app/s/default", false},
        OriginCase{"https://zarn.app?x=1", false}, OriginCase{"https://zarn.app#top", false},
        OriginCase{"https://user@zarn.app", false}, OriginCase{"https://user:pw@zarn.app", false},
        // Scheme and case.
        OriginCase{"ftp://zarn.app", false}, OriginCase{"wss://zarn.app", false},
        OriginCase{"zarn.app", false}, OriginCase{"HTTPS://zarn.app", false},
        OriginCase{"https://Zarn.app", false}, OriginCase{"https://", false},
        // Host shape.
        OriginCase{"https://-zarn.app", false}, OriginCase{"https://zarn-.app", false},
        OriginCase{"https://zarn..app", false}, OriginCase{"https://zarn.app.", false},
        OriginCase{"https://zar_n.app", false}, OriginCase{"https://zarn.app ", false},
        OriginCase{"https:// zarn.app", false}, OriginCase{"https://z\xC3\xA4rn.app", false},
        OriginCase{"https://" + std::string(64, 'a') + ".app", false},
        OriginCase{"https://1.2.3", false}, OriginCase{"https://256.1.1.1", false},
        OriginCase{"https://01.2.3.4", false}, OriginCase{"https://example.123", false},
        OriginCase{"https://[::1", false}, OriginCase{"https://[::1]x", false},
        OriginCase{"https://[fe80::1]", false},
        // Port.
        OriginCase{"https://zarn.app:", false}, OriginCase{"https://zarn.app:0", false},
        OriginCase{"https://zarn.app:65536", false}, OriginCase{"https://zarn.app:080", false},
        OriginCase{"https://zarn.app:8a", false}, OriginCase{"https://zarn.app:+80", false},
        OriginCase{"https://zarn.app:1:2", false}, OriginCase{"https://:8443", false},
        // A spelled-out default port never matches the page's URLs.
        OriginCase{"https://zarn.app:443", false}, OriginCase{"http://localhost:80", false}));

// A plain TEST that shares the fixture's name: it runs as OriginSettingTest.RejectionSaysWhy,
// while the table cases run under the prefixes Allowed/ and Rejected/, which matters when
// filtering. Each value has a single defect, so the order of the checks inside ValidateOrigin does
// not affect the expected text.
TEST(OriginSettingTest, RejectionSaysWhy) {
  EXPECT_EQ(ValidateOrigin("http://zarn.app").error(),
            "http is only allowed for a loopback host (127.0.0.0/8, [::1], localhost)");
  EXPECT_EQ(ValidateOrigin("https://zarn.app/").error(),
            "it must not have a path or a trailing slash");
  EXPECT_EQ(ValidateOrigin("https://Zarn.app").error(), "the host must be written in lower case");
}

struct OnOriginCase {
  std::string url;
  bool on_origin;
};

class OnOriginTest : public ::testing::TestWithParam<OnOriginCase> {};

TEST_P(OnOriginTest, IsTheOriginOrContinuesItWithASlash) {
  EXPECT_EQ(IsOnOrigin(GetParam().url, "https://zarn.app"), GetParam().on_origin) << GetParam().url;
}

// A query straight after the host is refused too, because the next character is not a slash. A URL
// shorter than the origin, down to the empty one, must simply give false.
INSTANTIATE_TEST_SUITE_P(Cases, OnOriginTest,
                         ::testing::Values(OnOriginCase{"https://zarn.app", true},
                                           OnOriginCase{"https://zarn.app/", true},
                                           OnOriginCase{"https://zarn.app/s/default?x#y", true},
                                           OnOriginCase{"https://zarn.app:8443/", false},
                                           OnOriginCase{"https://zarn.apps/", false},
                                           OnOriginCase{"https://zarn.app.evil.example/", false},
                                           OnOriginCase{"https://zarn.app@evil.example/", false},
                                           OnOriginCase{"https://zarn.ap", false},
                                           OnOriginCase{"http://zarn.app/", false},
                                           OnOriginCase{"HTTPS://zarn.app/", false},
                                           OnOriginCase{"https://zarn.app?x", false},
                                           OnOriginCase{"", false}));

TEST(OriginSettingTest, FlagBeatsEnvironmentBeatsDefault) {
  // Both sources are set, so this call shows the flag winning over the environment; the next ones
  // take one source away at a time.
  EXPECT_EQ(ChooseOriginSetting("https://flag.example", "https://env.example"),
            "https://flag.example");
  EXPECT_EQ(ChooseOriginSetting(std::nullopt, "https://env.example"), "https://env.example");
  EXPECT_EQ(ChooseOriginSetting(std::nullopt, std::nullopt), "https://zarn.app");
  // An empty variable is as good as unset; an empty flag is a mistake to report.
  EXPECT_EQ(ChooseOriginSetting(std::nullopt, ""), "https://zarn.app");
  // The empty flag is passed on instead of falling back to the environment. ValidateOrigin refuses
  // an empty value, as the Rejected table shows, so the mistake comes to light there.
  EXPECT_EQ(ChooseOriginSetting("", "https://env.example"), "");
  // Ties the two functions together: a changed default that breaks the validator's own rules fails
  // here.
  EXPECT_TRUE(ValidateOrigin(ChooseOriginSetting(std::nullopt, std::nullopt)).ok());
}

}  // namespace
}  // namespace zarn
