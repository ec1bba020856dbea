/*
 * Checks how the two local options are kept in a small JSON file beside the web view folder.
 * Loading returns options and no error: a missing, unreadable, oversized or malformed file gives
 * both defaults. Saving writes the whole text to a temporary file and then renames it over the
 * real one, so a failure in either step leaves the previous file as it was. The tests use the fake
 * platform's in-memory files, its list of calls for the order of steps, and Fail() to make a
 * chosen call go wrong.
 */
#include "windows_preferences/preferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/fake/fake_platform.h"

namespace zarn {
namespace {

constexpr char kFolder[] = "/data/Zarn/WebView2";
constexpr char kPath[] = "/data/Zarn/WebView2.preferences.json";
// Differs from kPath only in the last extension, so the temporary file lies in the same folder and
// the rename stays within it.
constexpr char kTempPath[] = "/data/Zarn/WebView2.preferences.new";

TEST(PreferencesPathTest, LiesBesideTheWebViewFolder) {
  EXPECT_EQ(PreferencesPath(kFolder), kPath);
  EXPECT_EQ(PreferencesTempPath(kPath), kTempPath);
}

// The name becomes part of the gtest name, so it must be unique and made of letters and digits.
struct LoadCase {
  std::string name;
  std::optional<std::string> file;  // nullopt: no file
  LocalOptions expected;
};

class LoadPreferencesTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadPreferencesTest, ReadsByTheRulesOrFallsBackToBothDefaults) {
  const LoadCase& c = GetParam();
  fake::FakePlatform platform;
  // Without a value no entry is created at all, which keeps the missing file (NoFile) apart from
  // an existing file with no content (Empty).
  if (c.file.has_value()) {
    platform.fake_system().file_contents[kPath] = *c.file;
  }
  EXPECT_EQ(LoadPreferences(platform.system(), kPath), c.expected);
}

// Several refused files, such as the one in TrailingText, contain "gpu":false, the opposite of the
// default. If a value leaked out of a refused file, the result would differ from kDefaults and the
// case would fail.
constexpr LocalOptions kDefaults{.gpu = true, .updates = false};

// Trailing spaces are valid JSON whitespace, so only the size changes and not the meaning. The
// size must be at least the length of the text, since resize() would otherwise cut it;
// {"gpu":false} takes 13 bytes.
std::string Padded(std::string json, std::size_t size) {
  json.resize(size, ' ');
  return json;
}

// Expected values are given as gpu, then updates. A repeated known key spoils the whole file even
// if both values agree, while repeated unknown keys are skipped. In NestedUnknownValuesSkipped the
// inner "gpu":true must not count as the option, and the brace inside the string must not end the
// object, so the result is gpu false and updates true.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadPreferencesTest,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, kDefaults},
        LoadCase{"BothKeys", R"({"gpu":false,"updates":true})", {false, true}},
        LoadCase{"EitherOrder", R"({"updates":true,"gpu":false})", {false, true}},
        LoadCase{"MissingKeyTakesItsDefault", R"({"gpu":false})", {false, false}},
        LoadCase{"UnknownKeyIgnored", R"({"updates":true,"theme":"dark"})", {true, true}},
        LoadCase{"DuplicateUnknownKeysIgnored", R"({"updates":true,"x":1,"x":2})", {true, true}},
        LoadCase{"NestedUnknownValuesSkipped",
                 R"({"gpu":false,"x":{"y":[1,{"gpu":true}],"z":"}"},"updates":true})",
                 {false, true}},
        LoadCase{"WhitespaceAfter", "{\"gpu\":false,\"updates\":true} \r\n\t", {false, true}},
        LoadCase{"WhitespaceInside", " { \"gpu\" : false } ", {false, false}},
        LoadCase{"DuplicateKnownKey", R"({"gpu":false,"gpu":true})", kDefaults},
        LoadCase{"DuplicateKnownKeySameValue", R"({"updates":true,"updates":true})", kDefaults},
        // A failure after a key was read must not leave that key's value.
        LoadCase{"NoMixOnLateFailure", R"({"gpu":false,"updates":tru})", kDefaults},
        LoadCase{"TrailingText", R"({"gpu":false} x)", kDefaults},
        LoadCase{"SecondValue", R"({"gpu":false}{})", kDefaults},
        LoadCase{"WrongTypeString", R"({"gpu":"false"})", kDefaults},
        LoadCase{"WrongTypeNumber", R"({"updates":1})", kDefaults},
        LoadCase{"WrongTypeNull", R"({"gpu":null})", kDefaults},
        LoadCase{"NotAnObject", R"([{"gpu":false}])", kDefaults},
        LoadCase{"NotJson", "gpu=false", kDefaults}, LoadCase{"Empty", "", kDefaults},
        LoadCase{"Truncated", R"({"gpu":false)", kDefaults},
        LoadCase{"ByteOrderMark", "\xEF\xBB\xBF{\"gpu\":false}", kDefaults},
        LoadCase{
            "AtTheSizeBound", Padded(R"({"gpu":false})", kMaxPreferencesBytes), {false, false}},
        // Valid JSON, but past the bound: treated as unreadable.
        LoadCase{"OneByteOverTheBound", Padded(R"({"gpu":false})", kMaxPreferencesBytes + 1),
                 kDefaults},
        LoadCase{"HugeFile", Padded(R"({"gpu":false})", 8 * kMaxPreferencesBytes), kDefaults}),
    [](const ::testing::TestParamInfo<LoadCase>& param_info) { return param_info.param.name; });

TEST(LoadPreferencesTest, UnreadableFileGivesTheDefaults) {
  fake::FakePlatform platform;
  // The content is valid and differs from both defaults, so getting the defaults proves that the
  // failed read decided the result.
  platform.fake_system().file_contents[kPath] = R"({"gpu":false,"updates":true})";
  platform.Fail(std::string("ReadFile ") + kPath, "The process cannot access the file.");
  EXPECT_EQ(LoadPreferences(platform.system(), kPath), kDefaults);
}

TEST(SavePreferencesTest, WritesTheExactFormThroughTheTemporaryFile) {
  fake::FakePlatform platform;
  fake::FakeSystem& system = platform.fake_system();
  // An existing file makes sure that the rename replaces its target and does not depend on the
  // path being free.
  system.file_contents[kPath] = "old";
  ASSERT_TRUE(SavePreferences(system, kPath, {.gpu = false, .updates = true}).ok());
  EXPECT_EQ(system.file_contents.at(kPath), R"({"gpu":false,"updates":true})");
  EXPECT_FALSE(system.file_contents.contains(kTempPath));
  // The full list is compared, so a write straight to the real path or a rename before the write
  // would fail the test.
  EXPECT_EQ(platform.calls(),
            (std::vector<std::string>{std::string("WriteFile ") + kTempPath,
                                      std::string("Rename ") + kTempPath + " " + kPath}));
}

TEST(SavePreferencesTest, WhatIsSavedLoadsBack) {
  for (const bool gpu : {false, true}) {
    for (const bool updates : {false, true}) {
      // A new platform for each of the four combinations, so that no file from an earlier round
      // can be loaded by mistake.
      fake::FakePlatform platform;
      const LocalOptions options{.gpu = gpu, .updates = updates};
      ASSERT_TRUE(SavePreferences(platform.system(), kPath, options).ok());
      EXPECT_EQ(LoadPreferences(platform.system(), kPath), options);
    }
  }
}

TEST(SavePreferencesTest, RenameFailureLeavesTheFileAndFails) {
  fake::FakePlatform platform;
  fake::FakeSystem& system = platform.fake_system();
  system.file_contents[kPath] = R"({"gpu":true,"updates":false})";
  // Only the final path is read-only: the temporary file can still be written, and the save fails
  // at the rename.
  system.read_only_paths.insert(kPath);
  // Saves updates as true where the file says false, so a partly or wholly replaced file would be
  // noticed below.
  const Status status = SavePreferences(system, kPath, {.gpu = true, .updates = true});
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(system.file_contents.at(kPath), R"({"gpu":true,"updates":false})");
  EXPECT_EQ(LoadPreferences(system, kPath), kDefaults);
}

TEST(SavePreferencesTest, WriteFailureFailsWithoutRenaming) {
  fake::FakePlatform platform;
  // The first argument has the same form as the entry in the call list, which is how a single call
  // is picked out to fail.
  platform.Fail(std::string("WriteFile ") + kTempPath, "There is not enough space on the disk.");
  const Status status = SavePreferences(platform.system(), kPath, {.gpu = false, .updates = false});
  ASSERT_FALSE(status.ok());
  // The platform's message comes back unchanged, so the caller can show the actual cause.
  EXPECT_EQ(status.error(), "There is not enough space on the disk.");
  // The failed write is the only call: renaming after it could put an incomplete file in place of
  // a good one.
  EXPECT_EQ(platform.calls(), (std::vector<std::string>{std::string("WriteFile ") + kTempPath}));
  EXPECT_FALSE(platform.fake_system().file_contents.contains(kPath));
}

}  // namespace
}  // namespace zarn
