#include "windows_update/update_manifest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host_core/host_version.h"
#include "update_test_support.h"
#include "windows_update/update_version.h"

namespace zarn {
namespace {

using testing::TestSigner;

const std::string kDigest = testing::Sha256Hex("installer bytes");

// ------------------------------------------------------------ version rule

struct VersionCase {
  std::string name;
  std::string text;
  std::optional<Version> parsed;
};

class ParseVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ParseVersionTest, AcceptsExactlyThreeCanonicalDecimalParts) {
  EXPECT_EQ(ParseVersion(GetParam().text), GetParam().parsed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseVersionTest,
                         ::testing::Values(VersionCase{"Plain", "0.2.6", Version{0, 2, 6}},
                                           VersionCase{"Zeros", "0.0.0", Version{0, 0, 0}},
                                           VersionCase{"MultiDigit", "0.2.10", Version{0, 2, 10}},
                                           VersionCase{"Largest", "4294967295.0.0",
                                                       Version{4294967295U, 0, 0}},
                                           VersionCase{"TooLarge", "4294967296.0.0", std::nullopt},
                                           VersionCase{"TwoParts", "0.3", std::nullopt},
                                           VersionCase{"FourParts", "1.2.3.4", std::nullopt},
                                           VersionCase{"LeadingZero", "01.0.0", std::nullopt},
                                           VersionCase{"LeadingZeroLast", "1.0.00", std::nullopt},
                                           VersionCase{"EmptyPart", "1..2", std::nullopt},
                                           VersionCase{"TrailingDot", "1.2.", std::nullopt},
                                           VersionCase{"Sign", "+1.2.3", std::nullopt},
                                           VersionCase{"Space", " 1.2.3", std::nullopt},
                                           VersionCase{"Letter", "v1.2.3", std::nullopt},
                                           VersionCase{"Empty", "", std::nullopt}),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(VersionTest, ComparesComponentsNumerically) {
  EXPECT_LT(*ParseVersion("0.2.9"), *ParseVersion("0.2.10"));
  EXPECT_LT(*ParseVersion("0.2.10"), *ParseVersion("0.3.0"));
  EXPECT_LT(*ParseVersion("0.9.9"), *ParseVersion("1.0.0"));
}

// -------------------------------------------------------- the whole rule set

struct ManifestCase {
  std::string name;
  std::string body;  // built with the test signer
  bool valid;
};

const TestSigner& Signer() {
  static const TestSigner instance;
  return instance;
}

class ManifestRulesTest : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestRulesTest, AcceptOnlyASignedNewerWellFormedManifest) {
  Result<ValidManifest> result =
      ValidateManifest(GetParam().body, kHostVersion, Signer().trust(), testing::Crypto());
  EXPECT_EQ(result.ok(), GetParam().valid) << (result.ok() ? "" : result.error());
}

std::string Signed(const std::string& version, std::int64_t size = 1000,
                   const std::string& sha256 = kDigest) {
  return Signer().ManifestFor(version, size, sha256);
}

std::string WithSignatureDigitChanged(std::string body) {
  const std::size_t at = body.find("\"signature\":\"") + 13;
  body[at] = body[at] == '0' ? '1' : '0';
  return body;
}

// Trailing white space is allowed, so padding makes a body of any length.
std::string PaddedTo(std::string body, std::size_t size) {
  body.resize(size, ' ');
  return body;
}

// The signature is the last member: drop the digit before the closing '"}'.
std::string WithoutLastSignatureDigit(std::string body) {
  body.erase(body.size() - 3, 1);
  return body;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestRulesTest,
    ::testing::Values(
        ManifestCase{"Newer", Signed("0.2.7"), true},
        ManifestCase{"NewerByNumberNotText", Signed("0.2.10"), true},
        ManifestCase{"SameVersion", Signed("0.2.6"), false},
        ManifestCase{"OlderVersion", Signed("0.2.5"), false},
        ManifestCase{"TwoPartVersion", Signed("0.3"), false},
        ManifestCase{"LeadingZeroVersion", Signed("01.0.0"), false},
        ManifestCase{"UpperCaseDigestSignedAsWritten", Signed("0.2.7", 1000, Upper(kDigest)), true},
        ManifestCase{"SmallestSize", Signed("0.2.7", 1), true},
        ManifestCase{"LargestSize", Signed("0.2.7", 134217728), true},
        ManifestCase{"SizeZero", Signed("0.2.7", 0), false},
        ManifestCase{"SizeOverTheLimit", Signed("0.2.7", 134217729), false},
        ManifestCase{"NegativeSize", Signed("0.2.7", -1), false},
        ManifestCase{"DigestTooShort", Signed("0.2.7", 1000, kDigest.substr(1)), false},
        ManifestCase{"DigestNotHex", Signed("0.2.7", 1000, "g" + kDigest.substr(1)), false},
        ManifestCase{"WrongSignature", WithSignatureDigitChanged(Signed("0.2.7")), false},
        ManifestCase{"SignatureTooShort", WithoutLastSignatureDigit(Signed("0.2.7")), false},
        // The signature covers the size: another size is another statement.
        ManifestCase{"SizeChangedAfterSigning",
                     TestSigner::ManifestJson("0.2.7", 1001, kDigest,
                                              Signer().Sign(SignedUpdateStatement(
                                                  testing::kTestTag, Manifest{.version = "0.2.7",
                                                                              .size = 1000,
                                                                              .sha256 = kDigest,
                                                                              .signature = {}}))),
                     false},
        ManifestCase{"ExtraKey", Replace(Signed("0.2.7"), "{", R"({"notes":"x",)"), false},
        ManifestCase{"DuplicateKey", Replace(Signed("0.2.7"), "{", R"({"version":"0.2.7",)"),
                     false},
        ManifestCase{"MissingKey", Replace(Signed("0.2.7"), R"("size":1000,)", ""), false},
        ManifestCase{"SizeAsString", Replace(Signed("0.2.7"), "1000", "\"1000\""), false},
        ManifestCase{"SizeWithFraction", Replace(Signed("0.2.7"), "1000", "1000.0"), false},
        ManifestCase{"TrailingText", Signed("0.2.7") + "x", false},
        ManifestCase{"TrailingWhiteSpace", Signed("0.2.7") + " \r\n", true},
        ManifestCase{"NotAnObject", "[" + Signed("0.2.7") + "]", false},
        ManifestCase{"ExactlyTheSizeLimit", PaddedTo(Signed("0.2.7"), 8192), true},
        ManifestCase{"OneByteOverTheSizeLimit", PaddedTo(Signed("0.2.7"), 8193), false}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(SignedUpdateStatementTest, IsTheTagAndTheFieldsAsWrittenEachOnALine) {
  const Manifest manifest{
      .version = "0.2.10", .size = 42, .sha256 = "ABCdef" + std::string(58, '0'), .signature = {}};
  EXPECT_EQ(SignedUpdateStatement("zarn-windows-x64-install-v1", manifest),
            "zarn-windows-x64-install-v1\n0.2.10\n42\nABCdef" + std::string(58, '0') + "\n");
}

TEST(ValidateManifestTest, DecodesTheDigestAndTheVersion) {
  const std::string installer = "installer bytes";
  const Result<ValidManifest> valid =
      ValidateManifest(Signer().ManifestForInstaller("0.2.10", installer), kHostVersion,
                       Signer().trust(), testing::Crypto());
  ASSERT_TRUE(valid.ok()) << valid.error();
  EXPECT_EQ(valid.value().version, (Version{0, 2, 10}));
  EXPECT_EQ(valid.value().digest, testing::Sha256Of(installer));
  EXPECT_EQ(valid.value().manifest.size, 15);
}

TEST(ValidateManifestTest, RefusesASignatureMadeForAnotherTagOrKey) {
  const TestSigner other;
  UpdateTrust other_tag = Signer().trust();
  other_tag.statement_tag = "zarn-windows-x64-install-v2";
  EXPECT_FALSE(ValidateManifest(Signed("0.2.7"), kHostVersion, other_tag, testing::Crypto()).ok());
  EXPECT_FALSE(
      ValidateManifest(Signed("0.2.7"), kHostVersion, other.trust(), testing::Crypto()).ok());
}

TEST(ValidateManifestTest, RefusesAManifestWhoseSignatureCannotBeChecked) {
  testing::UnavailableCrypto unavailable;
  const Result<ValidManifest> result =
      ValidateManifest(Signed("0.2.7"), kHostVersion, Signer().trust(), unavailable);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "the signature cannot be checked: the library is missing");
}

TEST(ValidateManifestTest, RefusesEverythingWithoutAPublicKey) {
  UpdateTrust no_key = Signer().trust();
  no_key.public_key.reset();
  EXPECT_FALSE(ValidateManifest(Signed("0.2.7"), kHostVersion, no_key, testing::Crypto()).ok());
}

}  // namespace
}  // namespace zarn
