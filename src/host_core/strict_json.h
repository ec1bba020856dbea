// A strict, pull-style JSON reader for the host's decoders (preferences,
// page Commands, the update manifest). It follows the full JSON grammar,
// rejects invalid UTF-8, raw control characters in strings and lone
// surrogates, bounds nesting so hostile input cannot exhaust the stack, and
// never builds a tree: callers walk objects member by member, in order, so
// they can reject duplicates and unknown keys with rules of their own.
//
// Errors are sticky: after the first failure every call returns false (or
// JsonType::kInvalid) and error() says what went wrong and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// The length (2 to 4) of the well-formed multi-byte UTF-8 sequence that
// `text` starts with: no overlong forms, no encoded surrogates, nothing above
// U+10FFFF. 0 when it starts with anything else.
std::size_t Utf8SequenceLength(std::string_view text);

enum class JsonType : std::uint8_t { kInvalid, kObject, kArray, kString, kNumber, kBool, kNull };

class JsonReader {
 public:
  static constexpr std::size_t kDefaultMaxDepth = 64;

  explicit JsonReader(std::string_view text, std::size_t max_depth = kDefaultMaxDepth);

  // The type of the next value, judged from its first character (after
  // whitespace); kInvalid at the end of the text or on a character that
  // cannot start a value. Does not consume anything.
  JsonType Peek();

  bool ReadNull();
  bool ReadBool(bool* out);
  // Decodes escapes into UTF-8.
  bool ReadString(std::string* out);
  // The number's text, checked against the JSON number grammar.
  bool ReadNumberText(std::string_view* out);
  // A number that is an integer without fraction or exponent and fits.
  bool ReadInt64(std::int64_t* out);
  bool ReadDouble(double* out);

  // Objects: BeginObject, then NextMember until it returns false; each true
  // leaves the reader at the member's value, which the caller must read or
  // skip. False means the object ended, or an error (check ok()).
  bool BeginObject();
  bool NextMember(std::string* key);
  // Arrays: BeginArray, then NextElement until false; same contract.
  bool BeginArray();
  bool NextElement();

  // Consumes one whole value of any type (still fully validated).
  bool SkipValue();

  // True when only whitespace (space, tab, CR, LF) is left.
  bool AtEnd();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  enum class Container : std::uint8_t { kObject, kArray };

  void SkipWhitespace();
  bool Fail(std::string_view what);
  bool Expect(char c);
  bool ReadLiteral(std::string_view word);
  bool ReadHex4(std::uint32_t* out);
  bool ReadUtf8Sequence(std::string* out);
  bool Enter(Container kind);
  // Shared by NextMember and NextElement: handles ',' and the closing bracket.
  bool NextItem(Container kind, char close);

  struct Frame {
    Container kind;
    bool first;  // no item yielded yet
  };

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t max_depth_;
  std::vector<Frame> frames_;  // the open containers, innermost last
  std::string error_;
};

}  // namespace zarn
