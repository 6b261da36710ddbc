#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wincompat/flat_index.h"

namespace corvanta::wincompat {

// A read-only INI file with the lookup rules of the Windows private-profile
// functions: each value is looked up by itself, names compare without regard
// to letter case, and whatever is missing reads as the caller's default.
class IniFile {
 public:
  virtual ~IniFile() = default;
  virtual std::string ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const = 0;
};

// Values longer than this many characters are cut, as the Windows read
// buffer of 2048 bytes (terminator included) cuts them.
inline constexpr std::size_t kIniValueMaxChars = 2047;

// What the parser made of one line of the text, for whoever checks a
// course's catalogue (the program itself never asks). The views are valid
// during the call only.
struct IniLine {
  enum class Kind {
    kBlank,
    kComment,
    kSection,          // opens a section that counts
    kRepeatedSection,  // a later section of a name already seen: never read
    kKey,              // a key that is read
    kRepeatedKey,      // a key its section already has: the first one is read
    kIgnoredKey,       // before any section, or in a repeated section
    kUnreadable,       // neither section, key nor comment: ignored
  };
  Kind kind = Kind::kBlank;
  std::size_t number = 0;    // from 1
  std::string_view section;  // folded: the section the line opens or is in
  std::string_view key;      // as written
  std::string_view value;    // as it reads
  bool cut = false;          // the value was longer than kIniValueMaxChars
};
using IniObserver = std::function<void(const IniLine&)>;

// Parsed once from the text into an index of its sections; a lookup then
// finds the section by hash and reads the few lines under it. Nothing but
// the text and one small entry per section is kept: a catalogue of 100,000
// lessons is 15 MB of text, and every byte more is start-up time.
class ParsedIni final : public IniFile {
 public:
  // `observe`, when given, hears of every line as it is parsed.
  explicit ParsedIni(std::string utf8Text, const IniObserver& observe = {});
  // The index refers to the object's own sections.
  ParsedIni(const ParsedIni&) = delete;
  ParsedIni& operator=(const ParsedIni&) = delete;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override;

 private:
  struct Section {
    std::size_t nameAt = 0;  // folded, into names_
    std::size_t nameLength = 0;
    // The lines under its header, up to the next header: into text_.
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  std::string text_;
  std::string names_;
  std::vector<Section> sections_;  // the first of each name, in file order
  FlatIndex<std::function<std::string_view(std::size_t)>> sectionIndex_{
      [this](std::size_t i) { return NameOf(sections_[i]); }};
  // Readers mostly go through a file in order (lesson 1, 2, 3, ...): the
  // section after the last one found is tried before the index.
  mutable std::size_t lastSection_ = 0;

  std::string_view NameOf(const Section& s) const {
    return std::string_view(names_).substr(s.nameAt, s.nameLength);
  }
  const Section* FindSection(std::string_view folded) const;
};

}  // namespace corvanta::wincompat
