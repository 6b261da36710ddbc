/*
 * Turns strings and doubles into JSON text, and JSON text into a tree of Value. On the reading
 * side, Parse runs one Reader over the text: Any picks a reading function by the first character
 * that is not blank, and objects and arrays call Any again for what they hold. These functions
 * share one cursor, which moves forward as text is accepted. The first failure travels up as
 * false, and Parse then drops whatever was built so far. On the writing side, Object::Add joins
 * values that are already JSON and quotes only the names.
 */
#include "core/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "wincompat/text.h"

namespace corvanta::json {

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // A length of 0 marks a byte that starts no valid sequence. Only that byte is replaced, and
      // reading resumes at the next one.
      const std::size_t length = wincompat::Utf8SequenceAt(text, i);
      if (length == 0) {
        out += "\\ufffd";
      } else if (length == 2 && text[i] == '\xC2' &&
                 static_cast<unsigned char>(text[i + 1]) < 0xA0) {
        // The C1 controls: a terminal shown the string raw would obey them.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
        out += escaped;
        i += 1;
      } else if (length == 3 && text.substr(i, 2) == "\xE2\x80" &&
                 (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
        // The line and paragraph separators end a line in a script (before
        // ES2019): written out, a command with one would not run.
        out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
        i += 2;
      } else {
        out.append(text.substr(i, length));
        // The loop's own ++i steps over the last byte of the sequence, so only length - 1 is added
        // here.
        i += length - 1;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  // to_chars ignores the locale, so the decimal separator is a point everywhere, as JSON requires.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "null";
}

// An empty members_ marks the first member, which takes no comma. `json` goes in unescaped and
// unchecked, and a name added twice is written twice.
Object& Object::Add(std::string_view name, std::string_view json) {
  if (!members_.empty()) members_ += ",";
  members_ += Quote(name);
  members_ += ":";
  members_ += json;
  return *this;
}

std::optional<bool> Value::Bool() const {
  if (const bool* b = std::get_if<bool>(&data)) return *b;
  return std::nullopt;
}

std::optional<double> Value::Number() const {
  if (const double* d = std::get_if<double>(&data)) return *d;
  return std::nullopt;
}

const std::string* Value::String() const { return std::get_if<std::string>(&data); }

const Array* Value::Items() const { return std::get_if<Array>(&data); }

// The map's std::less<> lets find compare the view directly, without building a string. The
// pointer returned leads into this Value and lasts only as long as that member does.
const Value* Value::Member(std::string_view name) const {
  const Members* members = std::get_if<Members>(&data);
  if (members == nullptr) return nullptr;
  const auto it = members->find(name);
  return it == members->end() ? nullptr : &it->second;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Each reading function fills `out` and says whether the text held what it
// reads. (Values are not handed back in optionals: GCC 12 at -O3 then warns
// of variant members it takes for uninitialised.)
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  bool Whole(Value& out) {
    if (!Any(0, out)) return false;
    Blank();
    // Anything left after the value refuses the text, so "1 2" and "truex" both fail here.
    return i_ == s_.size();
  }

 private:
  bool Any(int depth, Value& out) {
    Blank();
    if (i_ >= s_.size()) return false;
    switch (s_[i_]) {
      case '{':
        // Depth counts the containers already open: the outermost is met at 0, the 32nd at 31, and
        // a 33rd is refused at 32.
        return depth < kMaxDepth && ObjectValue(depth + 1, out);
      case '[':
        return depth < kMaxDepth && List(depth + 1, out);
      case '"': {
        std::optional<std::string> text = String();
        if (!text) return false;
        out.data = std::move(*text);
        return true;
      }
      case 't':
        // The value is set before the word is checked. On false, `out` therefore means nothing and
        // must not be used.
        out.data = true;
        return Word("true");
      case 'f':
        out.data = false;
        return Word("false");
      case 'n':
        out.data = nullptr;
        return Word("null");
      default:
        return NumberValue(out);
    }
  }

  bool ObjectValue(int depth, Value& out) {
    ++i_;
    Members members;
    Blank();
    while (!Take('}')) {
      // A comma is required before every member but the first. After one, a name must follow, so
      // {"a":1,} fails when String meets the brace.
      if (!members.empty() && !Take(',')) return false;
      Blank();
      std::optional<std::string> name = String();
      Blank();
      if (!name || !Take(':')) return false;
      Value value;
      if (!Any(depth, value)) return false;
      members.insert_or_assign(std::move(*name), std::move(value));
      Blank();
    }
    out.data = std::move(members);
    return true;
  }

  bool List(int depth, Value& out) {
    ++i_;
    Array items;
    Blank();
    while (!Take(']')) {
      if (!items.empty() && !Take(',')) return false;
      // The item is built in place. Nested arrays grow vectors of their own, so the reference to
      // items.back() holds during the recursion.
      items.emplace_back();
      if (!Any(depth, items.back())) return false;
      Blank();
    }
    out.data = std::move(items);
    return true;
  }

  // JSON's own number syntax: from_chars alone would also take "inf",
  // "nan", hexadecimal and a leading '+'.
  bool NumberValue(Value& out) {
    const std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    if (i_ >= s_.size() || !Digit(s_[i_])) return false;
    // A leading zero ends the integer part. In "01" the 1 is left over, and the caller refuses it.
    if (s_[i_] == '0') {
      ++i_;
    } else {
      while (i_ < s_.size() && Digit(s_[i_])) ++i_;
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (i_ >= s_.size() || !Digit(s_[i_])) return false;
      while (i_ < s_.size() && Digit(s_[i_])) ++i_;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (i_ >= s_.size() || !Digit(s_[i_])) return false;
      while (i_ < s_.size() && Digit(s_[i_])) ++i_;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(s_.data() + start, s_.data() + i_, number);
    // A number too large for a double, such as 1e400, comes back as an error and is refused, not
    // turned into infinity.
    if (error != std::errc() || end != s_.data() + i_ || !std::isfinite(number)) return false;
    out.data = number;
    return true;
  }

  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string out;
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return out;
      // Control characters must be escaped within a string. The cast keeps bytes from 0x80 up from
      // counting as negative where char is signed.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return std::nullopt;
      switch (const char e = s_[i_++]) {
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'u': {
          std::optional<char32_t> code = Hex4();
          if (!code) return std::nullopt;
          // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          if (*code >= 0xD800 && *code < 0xDC00) {
            // A high surrogate takes the low one after it.
            const std::size_t at = i_;
            std::optional<char32_t> low;
            if (Word("\\u")) low = Hex4();
            if (low && *low >= 0xDC00 && *low < 0xE000) {
              *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
            } else {
              i_ = at;
              *code = kReplacement;
            }
          } else if (*code >= 0xDC00 && *code < 0xE000) {
            *code = kReplacement;
          }
          wincompat::AppendUtf8(out, *code);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<char32_t> Hex4() {
    if (i_ + 4 > s_.size()) return std::nullopt;
    unsigned code = 0;
    const auto [end, error] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, code, 16);
    // from_chars stops at the first character that is no hex digit, so the end is compared to
    // insist on all four. The cursor moves only on success.
    if (error != std::errc() || end != s_.data() + i_ + 4) return std::nullopt;
    i_ += 4;
    return static_cast<char32_t>(code);
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  void Blank() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }
  bool Take(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // The cursor moves only on a full match. Near the end of the text substr returns a shorter
  // piece, which simply does not match.
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  // A view, not a copy: the text must outlive the Reader.
  std::string_view s_;
  // The next unread byte. It never passes s_.size(), which the substr in Word relies on, as it
  // throws beyond the end.
  std::size_t i_ = 0;
};

}  // namespace

std::optional<Value> Parse(std::string_view text) {
  Value value;
  if (!Reader(text).Whole(value)) return std::nullopt;
  return value;
}

}  // namespace corvanta::json
