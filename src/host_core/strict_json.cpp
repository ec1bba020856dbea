/*
 * Walks a JSON text with a single forward cursor, checking the grammar as it goes and handing
 * values out one at a time. The value readers skip leading whitespace, consume one token and
 * report trouble through Fail, which keeps the first error and so stops later calls. BeginObject
 * and BeginArray push a frame, and NextItem uses the top frame to decide between a comma, a first
 * item and the closing bracket. SkipValue drives those same methods, so skipped input meets the
 * same checks as input that is read. The cursor never passes the end of the text, which the substr
 * calls and the size subtraction depend on.
 */
#include "host_core/strict_json.h"

#include <charconv>
#include <system_error>

#include "host_core/ascii.h"

namespace zarn {
namespace {

// Picks the sequence length from the size of the code point, then spreads its bits six at a time
// over the continuation bytes. 0x1F600 takes the last branch and becomes F0 9F 98 80. There is no
// surrogate check here; ReadString has rejected or combined them before it calls.
void AppendUtf8(std::uint32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

JsonReader::JsonReader(std::string_view text, std::size_t max_depth)
    : text_(text), max_depth_(max_depth) {}

void JsonReader::SkipWhitespace() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
      return;
    }
    ++pos_;
  }
}

// Returns false so that callers can write "return Fail(...)". Only the first failure is stored,
// because later ones are usually consequences of it. The text is never empty, and ok() relies on
// that, since it tests for an empty error_.
bool JsonReader::Fail(std::string_view what) {
  if (ok()) {
    error_ = "at byte " + std::to_string(pos_) + ": " + std::string(what);
  }
  return false;
}

bool JsonReader::Expect(char c) {
  if (pos_ < text_.size() && text_[pos_] == c) {
    ++pos_;
    return true;
  }
  return Fail(std::string("expected '") + c + "'");
}

// The skipped whitespace does move the cursor, but no part of the value does. Only the first
// character is judged: "nope" gives kNull here and fails later in ReadLiteral.
JsonType JsonReader::Peek() {
  if (!ok()) {
    return JsonType::kInvalid;
  }
  SkipWhitespace();
  if (pos_ >= text_.size()) {
    return JsonType::kInvalid;
  }
  const char c = text_[pos_];
  switch (c) {
    case '{':
      return JsonType::kObject;
    case '[':
      return JsonType::kArray;
    case '"':
      return JsonType::kString;
    case 't':
    case 'f':
      return JsonType::kBool;
    case 'n':
      return JsonType::kNull;
    default:
      return c == '-' || IsAsciiDigit(c) ? JsonType::kNumber : JsonType::kInvalid;
  }
}

// Compares just the word's own length, so "nullx" passes and leaves the cursor on 'x', where the
// next structural check or AtEnd turns it down.
bool JsonReader::ReadLiteral(std::string_view word) {
  if (text_.substr(pos_).starts_with(word)) {
    pos_ += word.size();
    return true;
  }
  return Fail("expected " + std::string(word));
}

bool JsonReader::ReadNull() {
  if (!ok()) {
    return false;
  }
  SkipWhitespace();
  return ReadLiteral("null");
}

bool JsonReader::ReadBool(bool* out) {
  if (!ok()) {
    return false;
  }
  SkipWhitespace();
  if (pos_ < text_.size() && text_[pos_] == 't') {
    if (!ReadLiteral("true")) {
      return false;
    }
    *out = true;
    return true;
  }
  if (pos_ < text_.size() && text_[pos_] == 'f') {
    if (!ReadLiteral("false")) {
      return false;
    }
    *out = false;
    return true;
  }
  return Fail("expected true or false");
}

bool JsonReader::ReadHex4(std::uint32_t* out) {
  // The subtraction is unsigned and cannot wrap, because pos_ is at most the text size.
  if (text_.size() - pos_ < 4) {
    return Fail("truncated \\u escape");
  }
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text_[pos_ + static_cast<std::size_t>(i)];
    const int digit = HexDigitValue(c);
    if (digit < 0) return Fail("bad hex digit in \\u escape");
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  // The cursor moves only once all four digits are known to be good, so an error reports the
  // offset of the first digit.
  pos_ += 4;
  *out = value;
  return true;
}

std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // The second byte normally spans 80 to BF. Four lead bytes narrow that range, which is enough to
  // exclude the ill-formed sequences that the lead byte alone lets through.
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 followed by less than A0 would encode a value below 0x800, which fits in two bytes.
    if (lead == 0xE0) second_min = 0xA0;
    // ED followed by A0 or more would encode a surrogate, D800 to DFFF.
    if (lead == 0xED) second_max = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 needs at least 90 to reach 0x10000, and F4 below may go no higher than 8F to stay within
    // 0x10FFFF.
    if (lead == 0xF0) second_min = 0x90;
    if (lead == 0xF4) second_max = 0x8F;
  } else {
    return 0;
  }
  // The size test comes first so that byte(1) is not read beyond a truncated sequence.
  if (text.size() < length || byte(1) < second_min || byte(1) > second_max) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// One multi-byte UTF-8 sequence, copied to `out` when it is well-formed.
bool JsonReader::ReadUtf8Sequence(std::string* out) {
  const std::size_t length = Utf8SequenceLength(text_.substr(pos_));
  if (length == 0) {
    return Fail("invalid UTF-8");
  }
  if (out != nullptr) {
    out->append(text_.substr(pos_, length));
  }
  pos_ += length;
  return true;
}

// Copies plain bytes, validated UTF-8 and decoded escapes into out until the closing quote. A null
// out runs the same checks without storing anything, which is how SkipValue uses it. After a
// failure out may hold the part decoded so far.
bool JsonReader::ReadString(std::string* out) {
  if (!ok()) {
    return false;
  }
  SkipWhitespace();
  if (!Expect('"')) {
    return false;
  }
  if (out != nullptr) {
    out->clear();
  }
  while (true) {
    if (pos_ >= text_.size()) {
      return Fail("unterminated string");
    }
    const char c = text_[pos_];
    const auto u = static_cast<unsigned char>(c);
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (u < 0x20) {
      return Fail("raw control character in string");
    }
    if (u >= 0x80) {
      if (!ReadUtf8Sequence(out)) {
        return false;
      }
      continue;
    }
    ++pos_;
    if (c != '\\') {
      if (out != nullptr) {
        out->push_back(c);
      }
      continue;
    }
    if (pos_ >= text_.size()) {
      return Fail("unterminated string");
    }
    const char escape = text_[pos_++];
    char simple = 0;
    switch (escape) {
      case '"':
      case '\\':
      case '/':
        simple = escape;
        break;
      case 'b':
        simple = '\b';
        break;
      case 'f':
        simple = '\f';
        break;
      case 'n':
        simple = '\n';
        break;
      case 'r':
        simple = '\r';
        break;
      case 't':
        simple = '\t';
        break;
      case 'u': {
        std::uint32_t cp = 0;
        if (!ReadHex4(&cp)) {
          return false;
        }
        // A low surrogate is valid only as the second half of a pair, and that half is consumed
        // below, so one met here has no partner.
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
          return Fail("lone low surrogate");
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (!text_.substr(pos_).starts_with("\\u")) {
            return Fail("lone high surrogate");
          }
          pos_ += 2;
          std::uint32_t low = 0;
          if (!ReadHex4(&low)) {
            return false;
          }
          if (low < 0xDC00 || low > 0xDFFF) {
            return Fail("lone high surrogate");
          }
          // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out != nullptr) {
          AppendUtf8(cp, out);
        }
        // The code point is already written, so this skips the push_back of simple after the
        // switch.
        continue;
      }
      default:
        return Fail("unknown escape");
    }
    if (out != nullptr) {
      out->push_back(simple);
    }
  }
}

// Advances through sign, integer part, fraction and exponent in turn and returns a view into the
// reader's text, so the result lives only as long as that text. Nothing is converted, so the size
// of the number is not limited here.
bool JsonReader::ReadNumberText(std::string_view* out) {
  if (!ok()) {
    return false;
  }
  SkipWhitespace();
  const std::size_t start = pos_;
  const auto at = [this](char c) { return pos_ < text_.size() && text_[pos_] == c; };
  const auto digit = [this] { return pos_ < text_.size() && IsAsciiDigit(text_[pos_]); };
  const auto digits = [&] {
    if (!digit()) {
      return false;
    }
    while (digit()) {
      ++pos_;
    }
    return true;
  };
  if (at('-')) {
    ++pos_;
  }
  if (at('0')) {
    ++pos_;  // a leading zero stands alone; "01" fails at the next token
  } else if (!digits()) {
    return Fail("expected a number");
  }
  if (at('.')) {
    ++pos_;
    if (!digits()) {
      return Fail("expected digits after '.'");
    }
  }
  if (at('e') || at('E')) {
    ++pos_;
    if (at('+') || at('-')) {
      ++pos_;
    }
    if (!digits()) {
      return Fail("expected exponent digits");
    }
  }
  *out = text_.substr(start, pos_ - start);
  return true;
}

bool JsonReader::ReadInt64(std::int64_t* out) {
  std::string_view number;
  if (!ReadNumberText(&number)) {
    return false;
  }
  // The spelling decides, not the value: 1.0 and 1e3 are both refused, although each is a whole
  // number.
  if (number.find_first_of(".eE") != std::string_view::npos) {
    return Fail("expected an integer");
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars reports overflow through ec; 9223372036854775808 is one too large and fails.
  // Comparing end makes sure that the whole token was used.
  if (ec != std::errc() || end != number.data() + number.size()) {
    return Fail("integer out of range");
  }
  *out = value;
  return true;
}

bool JsonReader::ReadDouble(double* out) {
  std::string_view number;
  if (!ReadNumberText(&number)) {
    return false;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size()) {
    return Fail("number out of range");
  }
  *out = value;
  return true;
}

bool JsonReader::Enter(Container kind) {
  // Checked before the push, so at most max_depth_ containers are open at once. With a limit of 2,
  // the third "[" of "[[[" fails.
  if (frames_.size() >= max_depth_) {
    return Fail("nesting too deep");
  }
  frames_.push_back(Frame{kind, true});
  return true;
}

bool JsonReader::BeginObject() {
  if (!ok()) {
    return false;
  }
  SkipWhitespace();
  return Expect('{') && Enter(Container::kObject);
}

bool JsonReader::BeginArray() {
  if (!ok()) {
    return false;
  }
  SkipWhitespace();
  return Expect('[') && Enter(Container::kArray);
}

// Returns true when another item follows. False means either that the container closed and its
// frame was popped, or that an error was set, so callers have to look at ok(). On "[1,2]" the
// first call needs no comma, the second consumes one, and the third meets "]".
bool JsonReader::NextItem(Container kind, char close) {
  if (!ok()) {
    return false;
  }
  // Catches calls made out of order, such as NextElement directly inside an object.
  if (frames_.empty() || frames_.back().kind != kind) {
    return Fail("not inside that container");
  }
  SkipWhitespace();
  if (pos_ >= text_.size()) {
    return Fail("unterminated container");
  }
  Frame& frame = frames_.back();
  if (text_[pos_] == close) {
    ++pos_;
    frames_.pop_back();
    return false;
  }
  if (frame.first) {
    frame.first = false;
    return true;
  }
  if (!Expect(',')) {
    return false;
  }
  SkipWhitespace();
  // After a comma an item must follow, so "[1,]" is rejected here instead of being taken as a
  // normal end.
  if (pos_ < text_.size() && text_[pos_] == close) {
    return Fail("trailing comma");
  }
  return true;
}

bool JsonReader::NextMember(std::string* key) {
  if (!NextItem(Container::kObject, '}')) {
    return false;
  }
  if (!ReadString(key)) {
    return false;
  }
  SkipWhitespace();
  return Expect(':');
}

bool JsonReader::NextElement() { return NextItem(Container::kArray, ']'); }

// Iterative, so skipping needs no stack beyond the reader's own frames.
bool JsonReader::SkipValue() {
  // Containers that were open before the call lie below this mark and must stay open.
  const std::size_t base = frames_.size();
  do {
    switch (Peek()) {
      case JsonType::kObject:
        if (!BeginObject()) {
          return false;
        }
        break;
      case JsonType::kArray:
        if (!BeginArray()) {
          return false;
        }
        break;
      case JsonType::kString:
        if (!ReadString(nullptr)) {
          return false;
        }
        break;
      case JsonType::kNumber: {
        std::string_view number;
        if (!ReadNumberText(&number)) {
          return false;
        }
        break;
      }
      case JsonType::kBool: {
        bool value = false;
        if (!ReadBool(&value)) {
          return false;
        }
        break;
      }
      case JsonType::kNull:
        if (!ReadNull()) {
          return false;
        }
        break;
      case JsonType::kInvalid:
        return Fail("expected a value");
    }
    // Move to the next value still to be skipped, closing finished containers.
    while (frames_.size() > base) {
      // For {"a":[1,2]} this steps to the value of "a", then to 1 and 2, then closes the array and
      // the object in one run of the inner loop, which brings the depth back to base.
      const bool more =
          frames_.back().kind == Container::kObject ? NextMember(nullptr) : NextElement();
      // NextMember and NextElement return false both at a normal end and on error; only ok() tells
      // the two apart.
      if (!ok()) {
        return false;
      }
      if (more) {
        break;
      }
    }
  } while (frames_.size() > base);
  return true;
}

// Also requires every container to be closed. Leftover text gives false without setting an error,
// so a caller has to report it on its own.
bool JsonReader::AtEnd() {
  if (!ok()) {
    return false;
  }
  SkipWhitespace();
  return frames_.empty() && pos_ == text_.size();
}

}  // namespace zarn
