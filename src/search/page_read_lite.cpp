// A lesson's page read without an HTML parser, for the build that has none
// (Windows: gumbo is not to be had for it). It reads what search needs of
// a page as the parser does: the text of its body, with scripts, styles,
// the head, comments and markup left out and character references read,
// and the first chapters track of its video.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/index.h"
#include "wincompat/text.h"

namespace corvanta::search {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == ':';
}

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

// A character reference's character; what no character can be reads as
// the replacement character, as HTML has it.
void AppendCharacter(std::string& out, std::uint32_t code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  wincompat::AppendUtf8(out, static_cast<char32_t>(code));
}

// The named references a page of text uses: the markup's own, and the
// Latin-1 letters and signs that pages written on Windows name.
struct Named {
  std::string_view name;
  std::uint32_t code;
};
constexpr std::array kNamed = {
    Named{"amp", '&'},      Named{"lt", '<'},        Named{"gt", '>'},       Named{"quot", '"'},
    Named{"apos", '\''},    Named{"nbsp", 0xA0},     Named{"copy", 0xA9},    Named{"reg", 0xAE},
    Named{"trade", 0x2122}, Named{"hellip", 0x2026}, Named{"ndash", 0x2013}, Named{"mdash", 0x2014},
    Named{"lsquo", 0x2018}, Named{"rsquo", 0x2019},  Named{"ldquo", 0x201C}, Named{"rdquo", 0x201D},
    Named{"laquo", 0xAB},   Named{"raquo", 0xBB},    Named{"middot", 0xB7},  Named{"deg", 0xB0},
    Named{"times", 0xD7},   Named{"frac12", 0xBD},   Named{"sharp", 0x266F}, Named{"flat", 0x266D},
    Named{"szlig", 0xDF},   Named{"AElig", 0xC6},    Named{"aelig", 0xE6},   Named{"Ccedil", 0xC7},
    Named{"ccedil", 0xE7},  Named{"ETH", 0xD0},      Named{"eth", 0xF0},     Named{"Ntilde", 0xD1},
    Named{"ntilde", 0xF1},  Named{"Oslash", 0xD8},   Named{"oslash", 0xF8},  Named{"THORN", 0xDE},
    Named{"thorn", 0xFE},   Named{"yuml", 0xFF},     Named{"Yacute", 0xDD},  Named{"yacute", 0xFD},
    Named{"OElig", 0x152},  Named{"oelig", 0x153},   Named{"euro", 0x20AC},  Named{"pound", 0xA3},
    Named{"sect", 0xA7},
};

// The accented Latin-1 letters, named by letter and accent: &eacute;.
std::uint32_t AccentedLetter(std::string_view name) {
  struct Accent {
    std::string_view suffix;
    std::string_view capitals;  // the letters that have it, from U+00C0 on
    std::array<std::uint8_t, 7> codes;
  };
  static constexpr std::array kAccents = {
      Accent{"grave", "AEIOU", {0xC0, 0xC8, 0xCC, 0xD2, 0xD9}},
      Accent{"acute", "AEIOU", {0xC1, 0xC9, 0xCD, 0xD3, 0xDA}},
      Accent{"circ", "AEIOU", {0xC2, 0xCA, 0xCE, 0xD4, 0xDB}},
      Accent{"tilde", "AO", {0xC3, 0xD5}},
      Accent{"uml", "AEIOU", {0xC4, 0xCB, 0xCF, 0xD6, 0xDC}},
      Accent{"ring", "A", {0xC5}},
  };
  if (name.size() < 2) return 0;
  const char letter = name[0];
  const std::string_view accent = name.substr(1);
  for (const Accent& a : kAccents) {
    if (accent != a.suffix) continue;
    const char capital = letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
    const std::size_t at = a.capitals.find(capital);
    if (at == std::string_view::npos) return 0;
    // The small letters stand 0x20 after the capitals.
    return a.codes[at] + (letter >= 'a' ? 0x20u : 0u);
  }
  return 0;
}

// Reads the character reference at `text` (just after '&'): the text it
// stands for and how many characters it took; none read, nothing taken.
std::size_t Reference(std::string_view text, std::string& out) {
  if (!text.empty() && text[0] == '#') {
    const bool hex = text.size() > 1 && (text[1] == 'x' || text[1] == 'X');
    std::size_t at = hex ? 2 : 1;
    std::uint32_t code = 0;
    const std::size_t digits = at;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      int value = -1;
      if (c >= '0' && c <= '9') value = c - '0';
      if (hex && c >= 'a' && c <= 'f') value = c - 'a' + 10;
      if (hex && c >= 'A' && c <= 'F') value = c - 'A' + 10;
      if (value < 0) break;
      code = code > 0x10FFFF ? code : code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
    }
    if (at == digits) return 0;
    AppendCharacter(out, code);
    return at < text.size() && text[at] == ';' ? at + 1 : at;
  }
  std::size_t end = 0;
  while (end < text.size() && end < 32 && IsNameChar(text[end])) ++end;
  if (end == 0) return 0;
  const std::string_view name = text.substr(0, end);
  std::uint32_t code = 0;
  for (const Named& n : kNamed) {
    if (n.name == name) code = n.code;
  }
  if (code == 0) code = AccentedLetter(name);
  if (code == 0) return 0;
  AppendCharacter(out, code);
  return end < text.size() && text[end] == ';' ? end + 1 : end;
}

// `text` with its character references read.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (const std::size_t taken = Reference(text.substr(i + 1), out)) {
        i += taken;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A tag: its name (small letters), whether it closes, and its attributes'
// text; `end` is just past its '>'.
struct Tag {
  std::string name;
  bool closing = false;
  std::string_view attributes;
  std::size_t end = 0;
};

Tag ReadTag(std::string_view html, std::size_t at) {
  // (At '<' followed by a letter or '/'.)
  Tag tag;
  std::size_t i = at + 1;
  if (html[i] == '/') {
    tag.closing = true;
    ++i;
  }
  const std::size_t nameStart = i;
  while (i < html.size() && !IsBlank(html[i]) && html[i] != '>' && html[i] != '/') ++i;
  tag.name = Lowered(html.substr(nameStart, i - nameStart));
  const std::size_t attributesStart = i;
  char quote = 0;
  for (; i < html.size(); ++i) {
    const char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      // A quote opens a value only after '='.
      std::size_t back = i;
      while (back > attributesStart && IsBlank(html[back - 1])) --back;
      if (back > attributesStart && html[back - 1] == '=') quote = c;
    } else if (c == '>') {
      break;
    }
  }
  tag.attributes = html.substr(attributesStart, i - attributesStart);
  tag.end = i < html.size() ? i + 1 : html.size();
  return tag;
}

// The value of the attribute `name` (small letters) among `attributes`,
// its references read; none when the tag has no such attribute.
std::optional<std::string> Attribute(std::string_view attributes, std::string_view name) {
  std::size_t i = 0;
  while (i < attributes.size()) {
    while (i < attributes.size() && (IsBlank(attributes[i]) || attributes[i] == '/')) ++i;
    const std::size_t start = i;
    while (i < attributes.size() && !IsBlank(attributes[i]) && attributes[i] != '=' &&
           attributes[i] != '/') {
      ++i;
    }
    const std::string key = Lowered(attributes.substr(start, i - start));
    while (i < attributes.size() && IsBlank(attributes[i])) ++i;
    std::string_view value;
    if (i < attributes.size() && attributes[i] == '=') {
      ++i;
      while (i < attributes.size() && IsBlank(attributes[i])) ++i;
      if (i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'')) {
        const char quote = attributes[i++];
        const std::size_t close = std::min(attributes.find(quote, i), attributes.size());
        value = attributes.substr(i, close - i);
        i = close + 1;
      } else {
        const std::size_t valueStart = i;
        while (i < attributes.size() && !IsBlank(attributes[i])) ++i;
        value = attributes.substr(valueStart, i - valueStart);
      }
    }
    if (key.empty()) {
      ++i;
      continue;
    }
    if (key == name) return Decoded(value);
  }
  return std::nullopt;
}

// Elements whose content is no text a student reads.
bool Hidden(std::string_view name) {
  return name == "script" || name == "style" || name == "noscript" || name == "template" ||
         name == "title" || name == "textarea" || name == "xmp";
}

// Where the end tag of `name` begins, from `at` on; the page's end where
// it has none.
std::size_t EndTag(std::string_view html, std::size_t at, std::string_view name) {
  for (std::size_t i = html.find("</", at); i != std::string_view::npos;
       i = html.find("</", i + 2)) {
    if (html.size() - i - 2 < name.size()) break;
    if (Lowered(html.substr(i + 2, name.size())) != name) continue;
    const std::size_t after = i + 2 + name.size();
    if (after == html.size() || IsBlank(html[after]) || html[after] == '>' || html[after] == '/') {
      return i;
    }
  }
  return html.size();
}

}  // namespace

PageRead ReadPageLite(std::string_view html) {
  PageRead read;
  std::string text;
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c != '<') {
      const std::size_t next = std::min(html.find('<', i), html.size());
      text += Decoded(html.substr(i, next - i));
      i = next;
      continue;
    }
    if (html.substr(i, 4) == "<!--") {
      const std::size_t close = html.find("-->", i + 4);
      i = close == std::string_view::npos ? html.size() : close + 3;
      continue;
    }
    if (i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?')) {
      // A doctype, a processing instruction: no text.
      const std::size_t close = html.find('>', i);
      i = close == std::string_view::npos ? html.size() : close + 1;
      continue;
    }
    const bool tagStart =
        i + 1 < html.size() &&
        ((html[i + 1] >= 'a' && html[i + 1] <= 'z') || (html[i + 1] >= 'A' && html[i + 1] <= 'Z') ||
         (html[i + 1] == '/' && i + 2 < html.size() && IsNameChar(html[i + 2])));
    if (!tagStart) {
      text += '<';
      ++i;
      continue;
    }
    const Tag tag = ReadTag(html, i);
    i = tag.end;
    // An element's text stands apart from the next one's.
    text += ' ';
    if (tag.closing) continue;
    if (read.chapters.empty() && tag.name == "track") {
      const std::optional<std::string> kind = Attribute(tag.attributes, "kind");
      if (kind && Lowered(*kind) == "chapters") {
        read.chapters = Attribute(tag.attributes, "src").value_or(std::string());
      }
    }
    if (Hidden(tag.name)) {
      // Everything up to its end tag.
      const std::size_t close = EndTag(html, i, tag.name);
      i = close == html.size() ? close : ReadTag(html, close).end;
    }
  }
  read.text = OneBlankEach(text);
  return read;
}

}  // namespace corvanta::search
