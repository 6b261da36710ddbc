/*
 * Parses INI text in one pass and answers lookups from the result. The constructor puts the keys
 * and values of all sections into one array, values_, and each section records where its own run
 * starts and how long it is. ReadString folds both names, finds the section, then scans its run or
 * asks its hash index. Keys are views into text_ or foldedKeys_, so those strings must stay in
 * place as long as the views are used.
 */
#include "platform/ini.h"

#include <algorithm>
#include <unordered_set>

#include "platform/files.h"
#include "platform/text.h"

namespace corvanta::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Takes off one matching pair only: "a" in quotes gives a, while a value with unlike quotes, or a
// single quote character alone, stays as written.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// A value is handed out as a C string on Windows, so it ends at a NUL byte.
std::string_view UpToNul(std::string_view v) { return v.substr(0, v.find('\0')); }

// Sections with at least this many keys get a hash index; shorter ones are scanned. The
// constructor and ReadString must test the same bound, because a shorter section has a null index.
constexpr std::size_t kIndexedSectionSize = 16;

}  // namespace

ParsedIni::ParsedIni(std::string utf8Text, const IniObserver& observe)
    : text_(std::move(utf8Text)) {
  const std::string_view text = text_;
  // A line yields at most one key and one section, so these counts are upper bounds and the arrays
  // do not grow during the parse.
  values_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '=')));
  sections_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '[')));
  // Only the first section of a name counts; keys under a later one are
  // never found, so they are skipped. Within a section the first key wins.
  bool inSection = false;
  std::size_t pos = 0;
  // Kept only for an observer.
  IniLine seen;
  // Holds the name of a repeated section, which has no entry in sections_ for seen.section to
  // point at.
  std::string repeatedSection;
  std::unordered_set<std::string_view> keysOfSection;
  while (pos < text.size()) {
    // A plain scan: find_first_of calls memchr once for each character.
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end == text.size()) end = std::string_view::npos;
    std::string_view line =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (end == std::string_view::npos) {
      pos = text.size();
    } else {
      pos = end + 1;
      // "\r\n" is one line ending, so "a\r\nb" is two lines and the observer's line numbers stay
      // right. A lone '\r' or '\n' also ends a line.
      if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    // The line number and section carry over to the next report; the key, value and cut flag are
    // reset after each.
    auto report = [&](IniLine::Kind kind) {
      seen.kind = kind;
      observe(seen);
      seen.key = seen.value = {};
      seen.cut = false;
    };
    if (observe) ++seen.number;

    line = Trim(line);
    if (line.empty() || line.front() == ';') {
      if (observe) report(line.empty() ? IniLine::Kind::kBlank : IniLine::Kind::kComment);
      continue;
    }
    if (line.front() == '[') {
      std::string_view name = line.substr(1);
      // Text after ']' is ignored, and without a ']' the rest of the line is the name: "[ Intro ]
      // x" and "[Intro" both name the section Intro.
      std::string folded = FoldCase(Trim(name.substr(0, name.find(']'))));
      std::size_t existing = 0;
      inSection = !sectionIndex_.Find(folded, existing);
      if (inSection) {
        // The section starts at the current end of values_. Its keys stay in one unbroken run
        // because nothing is stored under a repeated section.
        sections_.push_back({std::move(folded), values_.size(), 0, nullptr});
        sectionIndex_.Add(sections_.size() - 1);
      }
      if (observe) {
        // The folded name was moved away only for a new section, so it is still whole here.
        if (!inSection) repeatedSection = std::move(folded);
        seen.section = inSection ? std::string_view(sections_.back().name) : repeatedSection;
        keysOfSection.clear();
        report(inSection ? IniLine::Kind::kSection : IniLine::Kind::kRepeatedSection);
      }
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      if (observe) report(IniLine::Kind::kUnreadable);
      continue;
    }
    if (!inSection) {
      if (observe) {
        seen.key = Trim(line.substr(0, eq));
        seen.value = Trim(line.substr(eq + 1));
        report(IniLine::Kind::kIgnoredKey);
      }
      continue;
    }
    const std::string_view written = Trim(line.substr(0, eq));
    std::string_view key = written;
    // A key already in folded form stays a view of the text; only one that changes needs a string
    // of its own.
    if (std::string folded = FoldCase(key); folded != key) {
      key = foldedKeys_.emplace_back(std::move(folded));
    }
    // Quotes go before the cut at NUL; the other way round, a quoted value with a NUL inside would
    // lose its closing quote and keep the opening one. Blanks inside the quotes survive, as
    // trimming is done first.
    const std::string_view whole = UpToNul(Unquote(Trim(line.substr(eq + 1))));
    values_.push_back({key, TruncateUtf8(whole, kIniValueMaxChars)});
    ++sections_.back().count;
    if (observe) {
      seen.key = written;
      seen.value = values_.back().value;
      seen.cut = seen.value.size() < whole.size();
      // A repeated key is stored and counted too; lookups pass over it because the first one is
      // met first or kept in the index.
      report(keysOfSection.insert(key).second ? IniLine::Kind::kKey : IniLine::Kind::kRepeatedKey);
    }
  }
  for (Section& section : sections_) {
    if (section.count < kIndexedSectionSize) continue;
    section.index = std::make_unique<std::unordered_map<std::string_view, std::string_view>>();
    // The test comes before the decrement, so the loop ends properly at 0: with first 0 and count
    // 16, i runs from 15 down to 0.
    for (std::size_t i = section.first + section.count; i-- > section.first;) {
      // Walking backwards, so that the first of equal keys is the one kept.
      (*section.index)[values_[i].key] = values_[i].value;
    }
  }
}

const ParsedIni::Section* ParsedIni::FindSection(const std::string& folded) const {
  // Tries the section of the last lookup and the one after it before the index, which suits
  // reading sections in file order. The bounds test also covers a file with no sections.
  for (const std::size_t guess : {lastSection_, lastSection_ + 1}) {
    if (guess < sections_.size() && sections_[guess].name == folded) {
      lastSection_ = guess;
      return &sections_[guess];
    }
  }
  std::size_t found = 0;
  if (!sectionIndex_.Find(folded, found)) return nullptr;
  lastSection_ = found;
  return &sections_[found];
}

// The default is returned only when the section or key is missing; a key with an empty value reads
// as an empty string.
std::string ParsedIni::ReadString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  const Section* s = FindSection(FoldCase(section));
  if (s == nullptr) return std::string(defaultValue);
  const std::string folded = FoldCase(key);
  if (s->count >= kIndexedSectionSize) {
    const auto it = s->index->find(folded);
    return std::string(it == s->index->end() ? defaultValue : it->second);
  }
  for (std::size_t i = s->first; i < s->first + s->count; ++i) {
    if (values_[i].key == folded) return std::string(values_[i].value);
  }
  return std::string(defaultValue);
}

// Null means the path is not a regular file, so callers must test for it. Other failures, such as
// a file over maxBytes, give an INI without sections.
std::unique_ptr<IniFile> OpenIniFile(const std::string& path, std::size_t maxBytes) {
  FileContents file = ReadRegularFile(path, maxBytes);
  if (file.status == FileContents::Status::kNotAFile) return nullptr;
  if (file.status != FileContents::Status::kRead) file.bytes.clear();
  return std::make_unique<ParsedIni>(DecodeCourseText(std::move(file.bytes)));
}

}  // namespace corvanta::platform
