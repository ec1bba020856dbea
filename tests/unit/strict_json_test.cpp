/*
 * Exercises JsonReader, a pull reader over a text: the caller asks for the next value, member or
 * element, and a false answer means either the end of a container or an error. Because of that,
 * the tests pair their reads with ok() or AtEnd(). Strings, numbers and whole documents are
 * checked through tables, while nesting, iteration and error handling have tests of their own. An
 * error is permanent, so a reader that has failed gives no further values.
 */
#include "host_core/strict_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zarn {
namespace {

// The text as one JSON string value with nothing after it.
std::optional<std::string> DecodeString(std::string_view text) {
  JsonReader reader(text);
  std::string out;
  // AtEnd is asked just after a successful read. It is what rejects text behind a valid string,
  // such as "a" x.
  if (!reader.ReadString(&out) || !reader.AtEnd()) {
    return std::nullopt;
  }
  return out;
}

// Whether the text is exactly one valid JSON document.
bool IsValidDocument(std::string_view text, std::size_t max_depth = JsonReader::kDefaultMaxDepth) {
  JsonReader reader(text, max_depth);
  // SkipValue checks the syntax of what it passes over, so it can serve as a validator for values
  // of every type.
  return reader.SkipValue() && reader.AtEnd();
}

struct StringCase {
  std::string text;
  // An empty string is a valid result and differs from nullopt, so "" in quotes is accepted as a
  // value.
  std::optional<std::string> decoded;  // nullopt: rejected
};

class JsonStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonStringTest, DecodesOrRejects) {
  const StringCase& c = GetParam();
  EXPECT_EQ(DecodeString(c.text), c.decoded) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringTest,
    ::testing::Values(StringCase{R"("plain")", "plain"}, StringCase{R"("")", ""},
                      StringCase{R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
                      StringCase{R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
                      StringCase{R"("\u0000")", std::string(1, '\0')},
                      // Surrogate pairs combine into one code point; halves alone reject.
                      StringCase{R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
                      StringCase{R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
                      StringCase{R"("\ud83d")", {}}, StringCase{R"("\ud83dx")", {}},
                      StringCase{R"("\ud83d\u0041")", {}}, StringCase{R"("\ude00")", {}},
                      StringCase{R"("\ude00\ud83d")", {}}, StringCase{R"("\ud83d\ud83d")", {}},
                      // Bad escapes.
                      StringCase{R"("\x")", {}}, StringCase{R"("\u12")", {}},
                      StringCase{R"("\u12G4")", {}}, StringCase{R"("\')", {}},
                      StringCase{"\"\\", {}},
                      // Raw control characters are not allowed; DEL is.
                      StringCase{"\"a\tb\"", {}}, StringCase{"\"a\nb\"", {}},
                      StringCase{"\"\x01\"", {}}, StringCase{"\"\x7F\"", "\x7F"},
                      // Raw UTF-8 must be well formed.
                      StringCase{"\"\xC3\xA9\"", "\xC3\xA9"},
                      StringCase{"\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},
                      StringCase{"\"\xEF\xBF\xBF\"", "\xEF\xBF\xBF"},
                      StringCase{"\"\xC3\x28\"", {}}, StringCase{"\"\xC0\xAF\"", {}},  // overlong
                      StringCase{"\"\xE0\x80\xAF\"", {}},                              // overlong
                      StringCase{"\"\xF0\x8F\xBF\xBF\"", {}},                          // overlong
                      StringCase{"\"\xED\xA0\x80\"", {}},      // encoded surrogate
                      StringCase{"\"\xF4\x90\x80\x80\"", {}},  // above U+10FFFF
                      StringCase{"\"\xF5\x80\x80\x80\"", {}}, StringCase{"\"\x80\"", {}},
                      StringCase{"\"\xE2\x82\"", {}},  // truncated before the quote
                      StringCase{"\"\xE2\x82", {}},    // truncated at the end
                      StringCase{R"("abc)", {}}, StringCase{R"("a" x)", {}},
                      StringCase{R"('a')", {}}));

struct NumberCase {
  std::string text;
  bool valid;
};

class JsonNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberTest, FollowsTheGrammar) {
  const NumberCase& c = GetParam();
  JsonReader reader(c.text);
  std::string_view number;
  // Both parts are needed: for 01 or 1.5.2 a valid number could be read from the front, and the
  // rest would then be noticed by AtEnd.
  const bool read = reader.ReadNumberText(&number) && reader.AtEnd();
  EXPECT_EQ(read, c.valid) << c.text;
  if (read) {
    // The reader hands back the number's own characters, unconverted, so -12.5e+3 keeps its sign,
    // fraction and exponent as written.
    EXPECT_EQ(number, c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonNumberTest,
                         ::testing::Values(NumberCase{"0", true}, NumberCase{"-0", true},
                                           NumberCase{"123", true}, NumberCase{"-12.5e+3", true},
                                           NumberCase{"1E5", true}, NumberCase{"1.5e-3", true},
                                           NumberCase{"0.0", true}, NumberCase{"01", false},
                                           NumberCase{"-", false}, NumberCase{"1.", false},
                                           NumberCase{".5", false}, NumberCase{"+1", false},
                                           NumberCase{"1e", false}, NumberCase{"1e+", false},
                                           NumberCase{"0x10", false}, NumberCase{"- 1", false},
                                           NumberCase{"NaN", false}, NumberCase{"1.5.2", false}));

TEST(JsonReaderTest, IntegersMustBeWholeAndInRange) {
  // The limits of int64 are accepted and 9223372036854775808, one above the maximum, is refused,
  // not wrapped. 1.0 and 1e2 have whole values but are refused for their form: a fraction or an
  // exponent rules a number out.
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
      {"42", 42},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt},
      {"1.0", std::nullopt},
      {"1e2", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    JsonReader reader(text);
    std::int64_t value = 0;
    const bool read = reader.ReadInt64(&value) && reader.AtEnd();
    // A failed read is turned into nullopt, so value, which may still be 0, is not mistaken for a
    // result.
    EXPECT_EQ(read ? std::optional(value) : std::nullopt, expected) << text;
  }
}

TEST(JsonReaderTest, DoublesMustBeRepresentable) {
  double value = 0;
  JsonReader ok("-2.5e1");
  ASSERT_TRUE(ok.ReadDouble(&value));
  // -25 has an exact binary form, so comparing doubles for equality is sound here.
  EXPECT_EQ(value, -25.0);
  // The text is valid JSON, but 1e400 lies beyond the largest double, about 1.8e308. It has to
  // fail instead of becoming infinity.
  JsonReader huge("1e400");
  EXPECT_FALSE(huge.ReadDouble(&value));
}

struct DocumentCase {
  std::string text;
  bool valid;
};

class JsonDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(JsonDocumentTest, AcceptsOnlyOneValueWithWhitespaceAround) {
  const DocumentCase& c = GetParam();
  EXPECT_EQ(IsValidDocument(c.text), c.valid) << c.text;
}

// The long valid case holds a brace inside a string, which must not close the object. The last
// case gives its length, 4, so that the zero byte after [1] is part of the text; from a plain
// literal the string would stop before it and be valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDocumentTest,
    ::testing::Values(
        DocumentCase{"{}", true}, DocumentCase{"[]", true}, DocumentCase{"null", true},
        DocumentCase{"\"x\"", true}, DocumentCase{"-1.5", true},
        DocumentCase{" \t\r\n{\"a\":[1,2,{\"b\":null}],\"c\":true,\"d\":\"}\"} \r\n\t", true},
        DocumentCase{"[[],[[]],{}]", true}, DocumentCase{"", false}, DocumentCase{" \n", false},
        DocumentCase{"{\"a\":1,}", false}, DocumentCase{"[1,]", false}, DocumentCase{"[,1]", false},
        DocumentCase{"{,}", false}, DocumentCase{"[1,,2]", false}, DocumentCase{"{\"a\" 1}", false},
        DocumentCase{"{a:1}", false}, DocumentCase{"{\"a\":1 \"b\":2}", false},
        DocumentCase{"{\"a\"}", false}, DocumentCase{"{1:2}", false},
        DocumentCase{"[\"a\"\"b\"]", false}, DocumentCase{"[1] x", false},
        DocumentCase{"[1] [2]", false}, DocumentCase{"{\"a\":1}}", false},
        DocumentCase{"[1", false}, DocumentCase{"{\"a\":", false}, DocumentCase{"tru", false},
        DocumentCase{"truex", false}, DocumentCase{"nul", false}, DocumentCase{"True", false},
        // Only space, tab, CR and LF count as whitespace.
        DocumentCase{"[1]\f", false}, DocumentCase{"\xC2\xA0[1]", false},
        DocumentCase{"[1]\v", false}, DocumentCase{std::string("[1]\0", 4), false}));

TEST(JsonReaderTest, BoundsNesting) {
  // Builds depth opening brackets followed by as many closing ones, so the text is well formed and
  // just its depth can cause a refusal.
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  // The default limit is inclusive: 64 open containers pass and the 65th is refused. The limit of
  // 3 below works the same way.
  EXPECT_TRUE(IsValidDocument(nested(64)));
  EXPECT_FALSE(IsValidDocument(nested(65)));
  EXPECT_TRUE(IsValidDocument(nested(3), 3));
  EXPECT_FALSE(IsValidDocument(nested(4), 3));
  // Far deeper than any stack would take if the reader recursed.
  EXPECT_FALSE(IsValidDocument(nested(1'000'000)));
  // Each round opens another object as the value of "a". None is closed, so the text is invalid at
  // any limit, and the reader has to say so without running out of stack.
  std::string objects;
  for (int i = 0; i < 100'000; ++i) {
    objects += "{\"a\":";
  }
  EXPECT_FALSE(IsValidDocument(objects));
  // Even with the limit lifted, skipping does not recurse.
  EXPECT_TRUE(IsValidDocument(nested(200'000), 1'000'000));
}

// The reader passes on the repeated "b" without complaint. A caller that must refuse duplicates
// has to compare the keys itself.
TEST(JsonReaderTest, YieldsMembersInOrderSoCallersSeeDuplicates) {
  JsonReader reader(R"({"b":1,"a":"x","b":[true]})");
  ASSERT_TRUE(reader.BeginObject());
  std::vector<std::string> keys;
  std::string key;
  while (reader.NextMember(&key)) {
    keys.push_back(key);
    // The value has to be consumed before the next NextMember call, even if the caller has no use
    // for it.
    ASSERT_TRUE(reader.SkipValue());
  }
  // NextMember answers false at the closing brace and also on an error, so ok() is needed after
  // the loop to tell the two apart.
  ASSERT_TRUE(reader.ok()) << reader.error();
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "b"}));
}

TEST(JsonReaderTest, SkipsNestedUnknownValuesAndContinuesWithTheNextMember) {
  // The string "}]" sits inside the skipped value. Counting brackets without regard to strings
  // would end the skip too early and lose the member "k".
  JsonReader reader(R"({"x":{"y":[1,{"z":"}]"}],"w":null},"k":true})");
  ASSERT_TRUE(reader.BeginObject());
  std::string key;
  ASSERT_TRUE(reader.NextMember(&key));
  EXPECT_EQ(key, "x");
  ASSERT_TRUE(reader.SkipValue());
  ASSERT_TRUE(reader.NextMember(&key));
  EXPECT_EQ(key, "k");
  bool value = false;
  // Peek reports the type without consuming the value, so ReadBool can still read it.
  ASSERT_EQ(reader.Peek(), JsonType::kBool);
  ASSERT_TRUE(reader.ReadBool(&value));
  EXPECT_TRUE(value);
  // This call also consumes the closing brace. No separate call ends the object, and AtEnd is true
  // right after it.
  EXPECT_FALSE(reader.NextMember(&key));
  EXPECT_TRUE(reader.ok());
  EXPECT_TRUE(reader.AtEnd());
}

TEST(JsonReaderTest, ReadsArraysElementByElement) {
  JsonReader reader(R"([ "a" , "b" ])");
  ASSERT_TRUE(reader.BeginArray());
  std::vector<std::string> items;
  // As with objects, the call that answers false has taken the closing bracket, so AtEnd holds
  // after the loop.
  while (reader.NextElement()) {
    std::string item;
    ASSERT_TRUE(reader.ReadString(&item));
    items.push_back(item);
  }
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(items, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonReaderTest, TrailingCommaIsReportedByTheIteration) {
  JsonReader array("[1,]");
  ASSERT_TRUE(array.BeginArray());
  ASSERT_TRUE(array.NextElement());
  ASSERT_TRUE(array.SkipValue());
  // The element itself was fine; the fault shows when the iteration finds a bracket after the
  // comma. A caller that looks just at the false answer would take this for a normal end.
  EXPECT_FALSE(array.NextElement());
  EXPECT_FALSE(array.ok());

  JsonReader object(R"({"a":1,})");
  std::string key;
  ASSERT_TRUE(object.BeginObject());
  ASSERT_TRUE(object.NextMember(&key));
  ASSERT_TRUE(object.SkipValue());
  EXPECT_FALSE(object.NextMember(&key));
  EXPECT_FALSE(object.ok());
}

TEST(JsonReaderTest, TypeMismatchFailsAndErrorsStick) {
  JsonReader reader(R"({"gpu":"true"})");
  ASSERT_TRUE(reader.BeginObject());
  std::string key;
  ASSERT_TRUE(reader.NextMember(&key));
  EXPECT_EQ(reader.Peek(), JsonType::kString);
  bool value = false;
  EXPECT_FALSE(reader.ReadBool(&value));
  EXPECT_FALSE(reader.ok());
  // The offset counts from zero and names where the value starts: in {"gpu":"true"} the brace is
  // byte 0, the colon byte 6 and the value's opening quote byte 7. rfind with position 0 tests for
  // a prefix, leaving the rest of the message open.
  EXPECT_EQ(reader.error().rfind("at byte 7: ", 0), 0u) << reader.error();
  // Once failed, nothing reads on, not even the rest of a valid text.
  EXPECT_EQ(reader.Peek(), JsonType::kInvalid);
  EXPECT_FALSE(reader.SkipValue());
  EXPECT_FALSE(reader.AtEnd());
}

TEST(JsonReaderTest, AtEndIsFalseWhileAContainerIsOpen) {
  // The text has run out, but the object is still open, so running out of input is not enough for
  // AtEnd.
  JsonReader reader("{");
  ASSERT_TRUE(reader.BeginObject());
  EXPECT_FALSE(reader.AtEnd());
}

}  // namespace
}  // namespace zarn
