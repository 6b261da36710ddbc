/*
 * Translates both ways between the practice page's JSON and the program's own structures. An
 * incoming report is parsed whole into a map from name to value, and its fields are then picked
 * out by name and type into a PageEvent; a queue of waiting reports is first split into texts,
 * each of which still has to be read as a report. In the other direction, the set fields of a
 * Command become an object literal inside a script call. Malformed input yields nothing rather
 * than a partial result.
 */
#include "core/practice_page.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <variant>
#include <vector>

#include "core/messages.h"

namespace corvanta::practice {
namespace {

// The script's reports are one flat object of strings, numbers, true, false
// and null: a reader of just that.
using Value = std::variant<std::monostate, bool, double, std::string>;

// A single cursor, i_, moves forward over a text the reader doesn't own, so that text must outlive
// it. Nothing rewinds the cursor: make a new reader for each text. A failed step may leave it
// midway, which is harmless because the failure ends the whole read.
class FlatJson {
 public:
  explicit FlatJson(std::string_view text) : s_(text) {}

  // An array of strings, as the script's queue gives it.
  std::optional<std::vector<std::string>> ReadStrings() {
    std::vector<std::string> out;
    const bool whole = Items('[', ']', [&] {
      std::optional<std::string> text = String();
      if (text) out.push_back(std::move(*text));
      return text.has_value();
    });
    return whole ? std::optional(std::move(out)) : std::nullopt;
  }

  std::optional<std::map<std::string, Value>> Read() {
    std::map<std::string, Value> out;
    const bool whole = Items('{', '}', [&] {
      std::optional<std::string> key = String();
      Blank();
      if (!key || !Take(':')) return false;
      Blank();
      std::optional<Value> value = Any();
      // A name that appears twice keeps its last value.
      if (value) out[*key] = std::move(*value);
      return value.has_value();
    });
    return whole ? std::optional(std::move(out)) : std::nullopt;
  }

 private:
  // The whole text is one list between `open` and `close`, its items
  // apart by commas, each read by `item` (false: not one).
  template <typename Item>
  bool Items(char open, char close, Item item) {
    Blank();
    if (!Take(open)) return false;
    Blank();
    // The empty list is accepted here, before the loop. Inside the loop an item must follow each
    // comma, so ["a",] fails: after the comma, item() meets the closing bracket.
    if (Take(close)) return End();
    for (;;) {
      Blank();
      if (!item()) return false;
      Blank();
      if (Take(close)) return End();
      if (!Take(',')) return false;
    }
  }
  // Anything but blanks after the closing bracket makes the whole text invalid, so {"kind":"pass"}
  // x is refused.
  bool End() {
    Blank();
    return i_ == s_.size();
  }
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
  // Compares a prefix only. For trueish it takes true and leaves ish, which Items then refuses
  // because neither a comma nor the closing bracket follows.
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  std::optional<Value> Any() {
    if (i_ >= s_.size()) return std::nullopt;
    if (s_[i_] == '"') {
      std::optional<std::string> text = String();
      if (!text) return std::nullopt;
      return Value(std::move(*text));
    }
    if (Word("true")) return Value(true);
    if (Word("false")) return Value(false);
    if (Word("null")) return Value(std::monostate{});
    double number = 0;
    // What is left must be a number. A nested array or object fails here, since its bracket starts
    // no number, and so does a number too large for a double; either way the whole report is
    // refused.
    const auto [end, error] = std::from_chars(s_.data() + i_, s_.data() + s_.size(), number);
    if (error != std::errc()) return std::nullopt;
    i_ = static_cast<std::size_t>(end - s_.data());
    return Value(number);
  }
  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string out;
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character has nothing to escape, so the string is unfinished.
      if (i_ >= s_.size()) return std::nullopt;
      const char e = s_[i_++];
      switch (e) {
        case 'b':
          out += '\b';
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          unsigned code = 0;
          if (i_ + 4 > s_.size()) return std::nullopt;
          const auto [end, error] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, code, 16);
          if (error != std::errc() || end != s_.data() + i_ + 4) return std::nullopt;
          i_ += 4;
          // Enough for what the script sends: the characters of ASCII.
          out += code < 0x80 ? static_cast<char>(code) : '?';
          break;
        }
        default:
          out += e;  // " \ /
      }
    }
    return std::nullopt;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// A member of another type counts as missing, as it does in Flag and Text below, so callers need
// only one fallback for both cases.
std::optional<double> Number(const std::map<std::string, Value>& o, const std::string& key) {
  const auto it = o.find(key);
  if (it == o.end() || !std::holds_alternative<double>(it->second)) return std::nullopt;
  return std::get<double>(it->second);
}

bool Flag(const std::map<std::string, Value>& o, const std::string& key) {
  const auto it = o.find(key);
  return it != o.end() && std::holds_alternative<bool>(it->second) && std::get<bool>(it->second);
}

std::string Text(const std::map<std::string, Value>& o, const std::string& key) {
  const auto it = o.find(key);
  return it != o.end() && std::holds_alternative<std::string>(it->second)
             ? std::get<std::string>(it->second)
             : std::string();
}

// JSON can't write NaN or infinity, so those become 0. to_chars ignores the locale, so the decimal
// sign is a point everywhere, and its shortest form fits easily in 32 bytes.
std::string JsonNumber(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() && std::isfinite(value) ? std::string(text, end) : "0";
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::optional<PageEvent> ReadPageEvent(std::string_view json) {
  const std::optional<std::map<std::string, Value>> o = FlatJson(json).Read();
  if (!o) return std::nullopt;
  PageEvent event;
  const std::string kind = Text(*o, "kind");
  if (kind == "ready") {
    event.kind = PageEvent::Kind::kReady;
  } else if (kind == "key") {
    event.kind = PageEvent::Kind::kKey;
    const std::string key = Text(*o, "key");
    // The length is tested first, so key[0] exists. The assignment inside the condition stores the
    // key and also refuses a character that stands for none.
    if (key.size() != 1 || !(event.key = KeyOf(key[0]))) return std::nullopt;
  } else if (kind == "pass") {
    event.kind = PageEvent::Kind::kPass;
  } else if (kind == "progress") {
    event.kind = PageEvent::Kind::kProgress;
  } else if (kind == "error") {
    event.kind = PageEvent::Kind::kError;
    event.errorCode = static_cast<int>(Number(*o, "code").value_or(0));
    event.source = Text(*o, "source");
  } else {
    return std::nullopt;
  }
  // Every kind of report carries the video's state, not only progress. A missing, negative or
  // non-finite position becomes 0, while a missing duration stays unset, so that unknown differs
  // from zero.
  const double position = Number(*o, "position").value_or(0);
  event.video = {.position = std::isfinite(position) && position > 0 ? position : 0,
                 .duration = Number(*o, "duration"),
                 .paused = Flag(*o, "paused"),
                 .ended = Flag(*o, "ended")};
  return event;
}

// One element that isn't a string empties the whole result, even if the others were good.
std::vector<std::string> ReadQueuedEvents(std::string_view json) {
  return FlatJson(json).ReadStrings().value_or(std::vector<std::string>{});
}

// Each test asks whether a field is set, not what it holds: play = false must still be written,
// because it means pause. With speed 75 and play true the object is {"speed":75,"play":true}.
std::string CommandScript(const Command& c) {
  std::string fields;
  const auto add = [&fields](std::string_view name, const std::string& value) {
    fields += (fields.empty() ? "" : ",") + JsonString(name) + ":" + value;
  };
  if (c.speed) add("speed", std::to_string(*c.speed));
  // A loop that is set but has no marks is written with both as null, which clears the page's
  // marks; an unset loop is left out and changes nothing.
  if (c.loop) {
    add("loop", std::string("{\"start\":") + (c.loop->start ? JsonNumber(*c.loop->start) : "null") +
                    ",\"end\":" + (c.loop->end ? JsonNumber(*c.loop->end) : "null") + "}");
  }
  if (c.trainer) add("trainer", *c.trainer ? "true" : "false");
  if (c.mirrored) add("mirrored", *c.mirrored ? "true" : "false");
  if (c.watched) add("watched", *c.watched ? "true" : "false");
  if (c.seekTo) add("seekTo", JsonNumber(*c.seekTo));
  if (c.seekBy) add("seekBy", JsonNumber(*c.seekBy));
  if (c.play) add("play", *c.play ? "true" : "false");
  if (!c.note.empty()) {
    add("note", JsonString(c.note));
    add("noteMs", c.noteStays ? "0" : "3000");
  }
  // The guard makes the call evaluate to 'no script', instead of throwing, in a page where the
  // script's object doesn't exist.
  return "window.__corvantaPractice ? window.__corvantaPractice.apply({" + fields +
         "}) : 'no script'";
}

std::string VideoErrorText(bool windows, std::string_view source, int code) {
  std::string lower(source);
  for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  const bool webm = lower.find(".webm") != std::string::npos;
  // Code 4: no source in a format the engine plays; the others are network
  // and decoding errors.
  if (windows) {
    // On Windows this test precedes the code, so a .webm source gets its own text whatever the
    // error. The search covers the whole source, so clip.WEBM?x=1 matches too.
    if (webm) return std::string(kVideoWebmOnWindowsText);
    return std::string(code == 4 ? kVideoNoMediaOnWindowsText : kVideoDamagedText);
  }
  return std::string(code == 4 ? kVideoNoDecoderOnLinuxText : kVideoDamagedText);
}

}  // namespace corvanta::practice
