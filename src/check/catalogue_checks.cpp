// The catalogue: whether there is one to read, how its text is read, every
// line as the program's own reader takes it, and the count.
#include <algorithm>
#include <array>
#include <vector>

#include "check/course_check.h"
#include "core/catalogue.h"
#include "platform/files.h"
#include "wincompat/text.h"

namespace corvanta::check {
namespace {

using wincompat::IniLine;

// The keys CheckKeyName accepts in a lesson's section. Their order matters: a misspelt key is
// matched to the first of them that is near enough.
constexpr std::array<std::string_view, 4> kLessonKeys = {"title", "vsource", "hsource", "wsource"};

// The lesson number of a section the program reads ("l7" gives 7); 0 for
// any other name.
int LessonOfSection(std::string_view folded) {
  // The length limit leaves at most six digits after the letter, so the sum below cannot exceed
  // 999999 and never overflows an int. A leading zero is refused, so "l0" and "l07" both give 0
  // and each lesson number has only one spelling.
  if (folded.size() < 2 || folded.size() > 7 || folded[0] != 'l' || folded[1] == '0') return 0;
  int n = 0;
  for (const char c : folded.substr(1)) {
    // One character that is not a digit rejects the whole name: "l7a" gives 0, not 7.
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Edits (insert, delete, change, swap of neighbours) from one word to
// another, up to a small limit.
std::size_t Distance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // Lengths that differ by four or more need at least four edits, so the table is skipped. The 4
  // returned stands for "too far" and is not an exact distance; it only has to lie above the limit
  // of 2 that CheckKeyName uses.
  if (n > m + 3 || m > n + 3) return 4;
  // d[i][j] holds the fewest edits that turn the first i characters of a into the first j of b.
  // Row 0 and column 0 are pure insertions and deletions, which is why they are filled with j and
  // i.
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Neighbours in swapped order cost one edit instead of two changes: "tilte" is 1 away from
      // "title". Both indexes must be above 1 because the step reaches back two rows and two
      // columns.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

// Windows-1252 leaves the switch by break and is named after it, so the function returns a name on
// every path. The views point at string literals and stay valid for as long as the program runs.
std::string_view EncodingName(wincompat::CourseEncoding encoding) {
  switch (encoding) {
    case wincompat::CourseEncoding::kUtf16Le:
      return "UTF-16 (little-endian)";
    case wincompat::CourseEncoding::kUtf8:
      return "UTF-8";
    case wincompat::CourseEncoding::kUtf8WithBom:
      return "UTF-8 with byte-order mark";
    case wincompat::CourseEncoding::kWindows1252:
      break;
  }
  return "Windows-1252";
}

// Reports a key the program does not know, at most once for each call. `key` is the folded name
// used for comparing, while the messages quote line.key. Observe calls this only for lesson
// sections and [lessons], so a lesson of 0 means [lessons] here.
void CheckKeyName(CourseCheck& check, const IniLine& line, const std::string& key, int lesson,
                  int number) {
  std::vector<std::string_view> known;
  if (lesson > 0) {
    known.assign(kLessonKeys.begin(), kLessonKeys.end());
  } else {
    known = {"count"};
  }
  if (std::find(known.begin(), known.end(), key) != known.end()) return;
  for (const std::string_view meant : known) {
    // Two edits or fewer count as a slip of the pen. The first match wins, not the nearest:
    // "source" is one edit from vsource, hsource and wsource alike, and is reported as vsource.
    if (Distance(key, meant) <= 2) {
      check.Add({.kind = Kind::kKeyMisspelt,
                 .lesson = lesson,
                 .section = std::string(line.section),
                 .key = std::string(line.key),
                 .line = number,
                 .message = "Key " + Quoted(line.key) + " is probably " + Quoted(meant) +
                            ": the program knows no key " + Quoted(line.key) + " and ignores it"});
      return;
    }
  }
  check.Add(
      {.kind = Kind::kKeyUnknown,
       .lesson = lesson,
       .section = std::string(line.section),
       .key = std::string(line.key),
       .line = number,
       .message = "Key " + Quoted(line.key) + " means nothing to the program and is ignored"});
}

// Every line of the catalogue, as the program's own reader takes it.
void Observe(CourseCheck& check, const IniLine& line) {
  const int lesson = LessonOfSection(line.section);
  const auto number = static_cast<int>(line.number);
  const std::string section(line.section);
  switch (line.kind) {
    case IniLine::Kind::kBlank:
    case IniLine::Kind::kComment:
      return;
    case IniLine::Kind::kSection:
      if (lesson > 0) {
        // Only the first appearance of a section arrives as kSection, so a lesson written twice is
        // listed here once. CheckCount later compares this list with the count.
        check.lessonSections.push_back({lesson, number});
      } else if (line.section != "lessons") {
        check.Add({.kind = Kind::kSectionUnknown,
                   .section = section,
                   .line = number,
                   .message = "Section [" + section +
                              "] is never read: lessons are [l1], [l2], ..., and the count is in "
                              "[lessons]"});
      }
      return;
    case IniLine::Kind::kRepeatedSection:
      check.Add({.kind = Kind::kDuplicateSection,
                 .lesson = lesson,
                 .section = section,
                 .line = number,
                 .message = "Section [" + section +
                            "] appears again: the first one is read, and every key of this one "
                            "is ignored"});
      return;
    case IniLine::Kind::kIgnoredKey:
      // A key is ignored for one of two reasons, and an empty section name tells them apart. Only
      // the key before any section gets a finding of its own; otherwise a repeated section with
      // ten keys would bring eleven findings instead of one.
      if (line.section.empty()) {
        check.Add(
            {.kind = Kind::kKeyOutsideSection,
             .key = std::string(line.key),
             .line = number,
             .message = "Key " + Quoted(line.key) + " stands before any section and is ignored"});
      }
      return;  // under a repeated section: that section is reported
    case IniLine::Kind::kUnreadable:
      check.Add({.kind = Kind::kLineUnreadable,
                 .lesson = lesson,
                 .section = section,
                 .line = number,
                 .message = "Line " + std::to_string(number) +
                            " is neither a section, a key nor a comment, and is ignored"});
      return;
    case IniLine::Kind::kRepeatedKey:
      check.Add({.kind = Kind::kDuplicateKey,
                 .lesson = lesson,
                 .section = section,
                 .key = std::string(line.key),
                 .line = number,
                 .message = "Key " + Quoted(line.key) + " appears again in [" + section +
                            "]: the first one is read, this one is ignored"});
      return;
    case IniLine::Kind::kKey:
      break;
  }
  // Only the key is folded here, and just for comparing; the findings below keep line.key as the
  // reader gave it.
  const std::string key = wincompat::FoldCase(line.key);
  // Repeated keys have already returned above, so this is the line of the count that is actually
  // read. CheckCount takes a countLine of 0 to mean that there is no count.
  if (line.section == "lessons" && key == "count") check.countLine = number;
  // A cut value does not end the handling of the line: its key name is still checked below, so one
  // line can bring two findings.
  if (line.cut) {
    check.Add({.kind = Kind::kValueCut,
               .lesson = lesson,
               .section = section,
               .key = std::string(line.key),
               .line = number,
               .message = "The value of " + Quoted(line.key) +
                          " is longer than 2047 characters: the rest is never read"});
  }
  // Keys in an unknown section are passed over, since the finding for the section already says
  // that it is never read.
  if (lesson > 0 || line.section == "lessons") CheckKeyName(check, line, key, lesson, number);
}

}  // namespace

// Finds, reads and parses the catalogue. On false a finding gives the reason and check.ini has not
// been set, so CheckCount, which reads through it, must not run; CheckCourse stops there.
bool CheckCatalogue(CourseCheck& check) {
  const std::string written(kCataloguePath);
  if (!check.fs.Exists(kCataloguePath)) {
    // A folder of that name also fails the Exists test, so it is told apart here to give a message
    // that fits.
    const bool folder =
        check.fs.KindOf(check.fs.Expand(kCataloguePath)) == platform::EntryKind::kFolder;
    check.Add({.kind = Kind::kCatalogueMissing,
               .path = "data/lessons.ini",
               .message = folder ? "data/lessons.ini is a folder, not a file: the program says it "
                                   "cannot find its configuration file and ends"
                                 : "There is no data/lessons.ini: the program says it cannot find "
                                   "its configuration file and ends"});
    return false;
  }
  const std::string path = check.fs.Expand(kCataloguePath);
  platform::FileContents file = check.fs.Read(path, kMaxCatalogueBytes);
  using Status = platform::FileContents::Status;
  if (file.status != Status::kRead) {
    const char* why = file.status == Status::kTooLarge
                          ? "is larger than 64 MiB: the program reads it as empty and lists no "
                            "lessons"
                      : file.status == Status::kNotAFile
                          ? "is not a regular file: the program says it cannot find its "
                            "configuration file and ends"
                          : "cannot be read: the program lists no lessons";
    // Only the size has a kind of its own. A path that is not a regular file and a failed read
    // share kCatalogueUnreadable and differ only in the message.
    check.Add({.kind = file.status == Status::kTooLarge ? Kind::kCatalogueTooLarge
                                                        : Kind::kCatalogueUnreadable,
               .path = Relative(path, check.result.course),
               .message = std::string("data/lessons.ini ") + why});
    return false;
  }
  check.NoteCase(0, path, platform::LexicalExpand(written, check.result.course), "", "");
  // The encoding has to be detected before the bytes are moved into DecodeCourseText below.
  check.result.encoding = EncodingName(wincompat::DetectCourseEncoding(file.bytes));
  // This finding is added for every catalogue that could be read, so an empty list of findings is
  // not the sign of a faultless course.
  check.Add({.kind = Kind::kEncoding,
             .path = "data/lessons.ini",
             .message = "The catalogue is read as " + check.result.encoding + " text"});
  // Observe collects countLine and lessonSections as the lines are parsed, so parsing has to come
  // before CheckCount. It must not use check.ini, which is assigned only once the constructor has
  // returned.
  check.ini = std::make_unique<wincompat::ParsedIni>(
      wincompat::DecodeCourseText(std::move(file.bytes)),
      [&check](const IniLine& line) { Observe(check, line); });
  return true;
}

// Judges the count and leaves in check.count how many lessons are listed. It needs the parsed
// catalogue and what Observe collected.
void CheckCount(CourseCheck& check) {
  const std::string written = check.ini->ReadString("lessons", "count", "");
  const CountReading count = ReadCount(written);
  using Form = CountReading::Form;
  // Every finding of the count's own is about the same line.
  const auto about = [&check](Kind kind, std::string message) {
    return Draft{.kind = kind,
                 .section = "lessons",
                 .key = "count",
                 .line = check.countLine,
                 .message = std::move(message)};
  };
  // countLine is tested first because ReadString gives "" both for a missing count and for an
  // empty one. At most one branch of this chain reports.
  if (check.countLine == 0) {
    check.Add(about(Kind::kCountMissing, "[lessons] has no count: the lesson list stays empty"));
  } else if (count.form == Form::kEmpty) {
    check.Add(about(Kind::kCountEmpty, "The count is empty: the lesson list stays empty"));
  } else if (count.form == Form::kNotANumber) {
    check.Add(about(Kind::kCountNotANumber,
                    "The count " + Quoted(written) +
                        " is not a number: it reads as 0, and the lesson list stays empty"));
  } else if (count.form == Form::kOutOfRange) {
    check.Add(about(Kind::kCountOutOfRange,
                    "The count " + Quoted(written) +
                        " does not fit in 32 bits: it reads as 0, and the lesson list stays "
                        "empty"));
  } else if (count.form == Form::kHexadecimal) {
    check.Add(about(Kind::kCountHexadecimal,
                    "The count " + Quoted(written) +
                        " is read as hexadecimal: " + std::to_string(count.value) + " lessons"));
  }
  // Limited to counts that did read as a number, since the other forms have already been reported
  // with the same result. A hexadecimal zero brings two findings, one for its form and one for its
  // value.
  if (count.form != Form::kEmpty && count.value <= 0 &&
      (count.form == Form::kDecimal || count.form == Form::kHexadecimal)) {
    check.Add(about(Kind::kCountNotPositive, "The count is " + std::to_string(count.value) +
                                                 ": the lesson list stays empty"));
  }
  if (count.value > kMaxLessons) {
    check.Add(about(Kind::kCountCapped, "The count " + std::to_string(count.value) +
                                            " is over the program's limit of " +
                                            std::to_string(kMaxLessons) + ": only the first " +
                                            std::to_string(kMaxLessons) + " lessons are listed"));
  }
  // A count of -3 becomes 0 and one above kMaxLessons becomes kMaxLessons, so the loop below
  // compares with the lessons really listed, not with the number written.
  check.count = std::clamp(count.value, 0, kMaxLessons);
  for (const auto& [lesson, line] : check.lessonSections) {
    // With a count of 12, [l15] is reported and [l12] is not. When the count is missing or
    // unusable, check.count is 0 and every lesson section is reported.
    if (lesson > check.count) {
      check.Add({.kind = Kind::kLessonBeyondCount,
                 .lesson = lesson,
                 .section = "l" + std::to_string(lesson),
                 .line = line,
                 .message = "Lesson " + std::to_string(lesson) + " is beyond the count of " +
                            std::to_string(check.count) + ": no student will see it"});
    }
  }
}

}  // namespace corvanta::check
