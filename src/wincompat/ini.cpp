#include "wincompat/ini.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "wincompat/text.h"

namespace corvanta::wincompat {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// A value is handed out as a C string on Windows, so it ends at a NUL byte.
std::string_view UpToNul(std::string_view v) { return v.substr(0, v.find('\0')); }

// The next line of `text` from `pos`, which moves past its end (CR, LF or
// CR LF).
std::string_view NextLine(std::string_view text, std::size_t& pos) {
  // A plain scan: find_first_of calls memchr once for each character.
  std::size_t end = pos;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  const std::string_view line = text.substr(pos, end - pos);
  pos = end;
  if (pos < text.size()) {
    ++pos;
    if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  }
  return line;
}

// The start of the next line from `from` (a line's start) that opens a
// section: its first character after blanks is '['. npos when none does.
// Found by the brackets alone, which the C library finds far faster than a
// walk over every line.
std::size_t NextHeader(std::string_view text, std::size_t from) {
  while (from < text.size()) {
    const void* hit = std::memchr(text.data() + from, '[', text.size() - from);
    if (hit == nullptr) break;
    const auto bracket = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    std::size_t start = bracket;
    while (start > 0 && IsBlank(text[start - 1])) --start;
    if (start == 0 || text[start - 1] == '\n' || text[start - 1] == '\r') return start;
    from = bracket + 1;
  }
  return std::string_view::npos;
}

// One line, trimmed, as the parser takes it.
struct Line {
  enum class Kind { kBlank, kComment, kSection, kKey, kUnreadable };
  Kind kind = Kind::kBlank;
  std::string_view key;    // as written
  std::string_view value;  // whole, before the cut
  std::string_view sectionName;
};

Line ClassifyLine(std::string_view line) {
  line = Trim(line);
  if (line.empty()) return {};
  if (line.front() == ';') return {Line::Kind::kComment, {}, {}, {}};
  if (line.front() == '[') {
    const std::string_view name = line.substr(1);
    return {Line::Kind::kSection, {}, {}, Trim(name.substr(0, name.find(']')))};
  }
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {Line::Kind::kUnreadable, {}, {}, {}};
  return {
      Line::Kind::kKey, Trim(line.substr(0, eq)), UpToNul(Unquote(Trim(line.substr(eq + 1)))), {}};
}

// Whether `written` folds to `folded`, without making the folded copy for
// the plain ASCII names nearly every catalogue uses.
bool FoldsTo(std::string_view written, std::string_view folded) {
  if (written.size() == folded.size()) {
    bool ascii = true;
    for (std::size_t i = 0; i < written.size() && ascii; ++i) {
      const auto c = static_cast<unsigned char>(written[i]);
      if (c >= 0x80) {
        ascii = false;
      } else if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) !=
                 static_cast<unsigned char>(folded[i])) {
        return false;
      }
    }
    if (ascii) return true;
  }
  // Folding can change a name's length in UTF-8 (and bytes that are not
  // UTF-8 stay as they are), so only the full fold tells.
  for (const char c : written) {
    if (static_cast<unsigned char>(c) >= 0x80) return FoldCase(written) == folded;
  }
  return false;
}

}  // namespace

ParsedIni::ParsedIni(std::string utf8Text, const IniObserver& observe)
    : text_(std::move(utf8Text)) {
  const std::string_view text = text_;
  sections_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '[')));
  // Only the first section of a name counts; keys under a later one are
  // never found. Within a section the first key wins (ReadString reads the
  // lines in order).
  // The section whose lines these are, if it counts.
  std::size_t open = std::string_view::npos;
  bool inSection = false;
  std::size_t pos = 0;
  // Kept only for an observer.
  IniLine seen;
  std::string repeatedSection;
  std::unordered_set<std::string> keysOfSection;
  auto report = [&](IniLine::Kind kind) {
    seen.kind = kind;
    observe(seen);
    seen.key = seen.value = {};
    seen.cut = false;
  };
  while (pos < text.size()) {
    // Without an observer only the headers matter: every other line is read
    // when its section is looked up.
    if (!observe) {
      pos = NextHeader(text, pos);
      if (pos == std::string_view::npos) break;
    } else {
      ++seen.number;
    }
    const std::size_t lineStart = pos;
    const std::string_view raw = NextLine(text, pos);
    const Line line = ClassifyLine(raw);
    if (line.kind == Line::Kind::kSection) {
      if (open != std::string_view::npos) sections_[open].end = lineStart;
      open = std::string_view::npos;
      std::string folded = FoldCase(line.sectionName);
      std::size_t existing = 0;
      inSection = !sectionIndex_.Find(folded, existing);
      if (inSection) {
        sections_.push_back({names_.size(), folded.size(), pos, text.size()});
        names_ += folded;
        sectionIndex_.Add(sections_.size() - 1);
        open = sections_.size() - 1;
      }
      if (observe) {
        if (!inSection) repeatedSection = std::move(folded);
        seen.section = inSection ? NameOf(sections_.back()) : std::string_view(repeatedSection);
        keysOfSection.clear();
        report(inSection ? IniLine::Kind::kSection : IniLine::Kind::kRepeatedSection);
      }
      continue;
    }
    switch (line.kind) {
      case Line::Kind::kBlank:
        report(IniLine::Kind::kBlank);
        break;
      case Line::Kind::kComment:
        report(IniLine::Kind::kComment);
        break;
      case Line::Kind::kUnreadable:
        report(IniLine::Kind::kUnreadable);
        break;
      case Line::Kind::kKey:
        seen.key = line.key;
        if (!inSection) {
          seen.value = line.value;
          report(IniLine::Kind::kIgnoredKey);
          break;
        }
        seen.value = TruncateUtf8(line.value, kIniValueMaxChars);
        seen.cut = seen.value.size() < line.value.size();
        report(keysOfSection.insert(FoldCase(line.key)).second ? IniLine::Kind::kKey
                                                               : IniLine::Kind::kRepeatedKey);
        break;
      case Line::Kind::kSection:
        break;
    }
  }
}

const ParsedIni::Section* ParsedIni::FindSection(std::string_view folded) const {
  for (const std::size_t guess : {lastSection_, lastSection_ + 1}) {
    if (guess < sections_.size() && NameOf(sections_[guess]) == folded) {
      lastSection_ = guess;
      return &sections_[guess];
    }
  }
  std::size_t found = 0;
  if (!sectionIndex_.Find(folded, found)) return nullptr;
  lastSection_ = found;
  return &sections_[found];
}

std::string ParsedIni::ReadString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  const Section* s = FindSection(FoldCase(section));
  if (s == nullptr) return std::string(defaultValue);
  const std::string folded = FoldCase(key);
  const std::string_view lines = std::string_view(text_).substr(s->begin, s->end - s->begin);
  for (std::size_t pos = 0; pos < lines.size();) {
    const Line line = ClassifyLine(NextLine(lines, pos));
    if (line.kind == Line::Kind::kKey && FoldsTo(line.key, folded)) {
      return std::string(TruncateUtf8(line.value, kIniValueMaxChars));
    }
  }
  return std::string(defaultValue);
}

}  // namespace corvanta::wincompat
