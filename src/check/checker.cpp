#include "check/checker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>

#include "check/html_refs.h"
#include "check/media.h"
#include "core/catalogue.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "rules/ini.h"
#include "rules/text.h"

namespace corvanta::check {

int CheckResult::Count(Severity severity) const {
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(),
                    [severity](const Finding& f) { return f.severity == severity; }));
}

namespace {

using rules::IniLine;

// Pages larger than this are no lesson pages; they are not parsed.
constexpr std::size_t kMaxPageBytes = 16u << 20;

constexpr std::array<std::string_view, 4> kLessonKeys = {"title", "vsource", "hsource", "wsource"};

// The lesson number of a section the program reads ("l7" gives 7); 0 for
// any other name.
int LessonOfSection(std::string_view folded) {
  if (folded.size() < 2 || folded.size() > 7 || folded[0] != 'l' || folded[1] == '0') return 0;
  int n = 0;
  for (const char c : folded.substr(1)) {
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
  if (n > m + 3 || m > n + 3) return 4;
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A path below the course folder, for messages: "data/buy.htm".
std::string Relative(const std::string& absolute, const std::string& course) {
  if (absolute.size() > course.size() && absolute.starts_with(course) &&
      absolute[course.size()] == '/') {
    return absolute.substr(course.size() + 1);
  }
  return absolute;
}

bool Inside(const std::string& absolute, const std::string& course) {
  return course == "/" || (absolute.size() > course.size() && absolute.starts_with(course) &&
                           absolute[course.size()] == '/');
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

std::string ExtensionOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext;
}

class Checker {
 public:
  CheckResult Run() {
    std::error_code ec;
    result_.course = std::filesystem::current_path(ec).string();
    if (ec || result_.course.empty()) result_.course = "/";
    if (!ReadCatalogue()) {
      result_.readable = false;
      return std::move(result_);
    }
    CheckCount();
    CheckLessons();
    CheckFixedPages();
    CheckPages();
    Order();
    return std::move(result_);
  }

 private:
  void Add(Severity severity, std::string kind, int lesson, std::string message,
           std::string section = "", std::string key = "", std::string path = "", int line = 0) {
    result_.findings.push_back({severity, std::move(kind), lesson, std::move(section),
                                std::move(key), std::move(path), line, std::move(message)});
  }

  bool ReadCatalogue() {
    const std::string written(kCataloguePath);
    if (!fs_.Exists(kCataloguePath)) {
      const bool folder =
          platform::KindOf(fs_.Expand(kCataloguePath)) == platform::EntryKind::kFolder;
      Add(Severity::kError, "catalogue-missing", 0,
          folder ? "data/lessons.ini is a folder, not a file: the program says it cannot find "
                   "its configuration file and ends"
                 : "There is no data/lessons.ini: the program says it cannot find its "
                   "configuration file and ends",
          "", "", "data/lessons.ini");
      return false;
    }
    const std::string path = fs_.Expand(kCataloguePath);
    platform::FileContents file = platform::ReadRegularFile(path, kMaxCatalogueBytes);
    using Status = platform::FileContents::Status;
    if (file.status != Status::kRead) {
      const char* why = file.status == Status::kTooLarge
                            ? "is larger than 64 MiB: the program reads it as empty and lists no "
                              "lessons"
                        : file.status == Status::kNotAFile
                            ? "is not a regular file: the program says it cannot find its "
                              "configuration file and ends"
                            : "cannot be read: the program lists no lessons";
      Add(Severity::kError,
          file.status == Status::kTooLarge ? "catalogue-too-large" : "catalogue-unreadable", 0,
          std::string("data/lessons.ini ") + why, "", "", Relative(path, result_.course));
      return false;
    }
    NoteCase(0, path, platform::LexicalExpand(written, result_.course), "", "");
    switch (rules::DetectCourseEncoding(file.bytes)) {
      case rules::CourseEncoding::kUtf16Le:
        result_.encoding = "UTF-16 (little-endian)";
        break;
      case rules::CourseEncoding::kUtf8:
        result_.encoding = "UTF-8";
        break;
      case rules::CourseEncoding::kUtf8WithBom:
        result_.encoding = "UTF-8 with byte-order mark";
        break;
      case rules::CourseEncoding::kWindows1252:
        result_.encoding = "Windows-1252";
        break;
    }
    Add(Severity::kNote, "encoding", 0, "The catalogue is read as " + result_.encoding + " text",
        "", "", "data/lessons.ini");
    ini_ = std::make_unique<rules::ParsedIni>(rules::DecodeCourseText(std::move(file.bytes)),
                                              [this](const IniLine& line) { Observe(line); });
    return true;
  }

  // Every line of the catalogue, as the program's own reader takes it.
  void Observe(const IniLine& line) {
    const int lesson = LessonOfSection(line.section);
    const auto number = static_cast<int>(line.number);
    const std::string section(line.section);
    switch (line.kind) {
      case IniLine::Kind::kBlank:
      case IniLine::Kind::kComment:
        return;
      case IniLine::Kind::kSection:
        if (lesson > 0) {
          lessonSections_.push_back({lesson, number});
        } else if (line.section != "lessons") {
          Add(Severity::kWarning, "section-unknown", 0,
              "Section [" + section +
                  "] is never read: lessons are [l1], [l2], ..., and the "
                  "count is in [lessons]",
              section, "", "", number);
        }
        return;
      case IniLine::Kind::kRepeatedSection:
        Add(Severity::kWarning, "duplicate-section", lesson,
            "Section [" + section +
                "] appears again: the first one is read, and every key of "
                "this one is ignored",
            section, "", "", number);
        return;
      case IniLine::Kind::kIgnoredKey:
        if (line.section.empty()) {
          Add(Severity::kWarning, "key-outside-section", 0,
              "Key " + Quoted(line.key) + " stands before any section and is ignored", "",
              std::string(line.key), "", number);
        }
        return;  // under a repeated section: that section is reported
      case IniLine::Kind::kUnreadable:
        Add(Severity::kWarning, "line-unreadable", lesson,
            "Line " + std::to_string(number) +
                " is neither a section, a key nor a comment, "
                "and is ignored",
            section, "", "", number);
        return;
      case IniLine::Kind::kRepeatedKey:
        Add(Severity::kWarning, "duplicate-key", lesson,
            "Key " + Quoted(line.key) + " appears again in [" + section +
                "]: the first one is read, this one is ignored",
            section, std::string(line.key), "", number);
        return;
      case IniLine::Kind::kKey:
        break;
    }
    const std::string key = rules::FoldCase(line.key);
    if (line.section == "lessons" && key == "count") {
      countLine_ = number;
    }
    if (line.cut) {
      Add(Severity::kWarning, "value-cut", lesson,
          "The value of " + Quoted(line.key) +
              " is longer than 2047 characters: the rest is "
              "never read",
          section, std::string(line.key), "", number);
    }
    if (lesson > 0 || line.section == "lessons") CheckKeyName(line, key, lesson, number);
  }

  void CheckKeyName(const IniLine& line, const std::string& key, int lesson, int number) {
    std::vector<std::string_view> known;
    if (lesson > 0) {
      known.assign(kLessonKeys.begin(), kLessonKeys.end());
    } else {
      known = {"count"};
    }
    if (std::find(known.begin(), known.end(), key) != known.end()) return;
    const std::string section(line.section);
    for (const std::string_view meant : known) {
      if (Distance(key, meant) <= 2) {
        Add(Severity::kWarning, "key-misspelt", lesson,
            "Key " + Quoted(line.key) + " is probably " + Quoted(meant) +
                ": the program knows no key " + Quoted(line.key) + " and ignores it",
            section, std::string(line.key), "", number);
        return;
      }
    }
    Add(Severity::kNote, "key-unknown", lesson,
        "Key " + Quoted(line.key) + " means nothing to the program and is ignored", section,
        std::string(line.key), "", number);
  }

  void CheckCount() {
    const std::string written = ini_->ReadString("lessons", "count", "");
    const CountReading count = ReadCount(written);
    using Form = CountReading::Form;
    if (countLine_ == 0) {
      Add(Severity::kError, "count-missing", 0,
          "[lessons] has no count: the lesson list stays empty", "lessons", "count");
    } else if (count.form == Form::kEmpty) {
      Add(Severity::kError, "count-empty", 0, "The count is empty: the lesson list stays empty",
          "lessons", "count", "", countLine_);
    } else if (count.form == Form::kNotANumber) {
      Add(Severity::kError, "count-not-a-number", 0,
          "The count " + Quoted(written) +
              " is not a number: it reads as 0, and the lesson list stays empty",
          "lessons", "count", "", countLine_);
    } else if (count.form == Form::kOutOfRange) {
      Add(Severity::kError, "count-out-of-range", 0,
          "The count " + Quoted(written) +
              " does not fit in 32 bits: it reads as 0, and the lesson list stays empty",
          "lessons", "count", "", countLine_);
    } else if (count.form == Form::kHexadecimal) {
      Add(Severity::kNote, "count-hexadecimal", 0,
          "The count " + Quoted(written) +
              " is read as hexadecimal: " + std::to_string(count.value) + " lessons",
          "lessons", "count", "", countLine_);
    }
    if (count.form != Form::kEmpty && count.value <= 0 &&
        (count.form == Form::kDecimal || count.form == Form::kHexadecimal)) {
      Add(Severity::kError, "count-not-positive", 0,
          "The count is " + std::to_string(count.value) + ": the lesson list stays empty",
          "lessons", "count", "", countLine_);
    }
    if (count.value > kMaxLessons) {
      Add(Severity::kWarning, "count-capped", 0,
          "The count " + std::to_string(count.value) + " is over the program's limit of " +
              std::to_string(kMaxLessons) + ": only the first " + std::to_string(kMaxLessons) +
              " lessons are listed",
          "lessons", "count", "", countLine_);
    }
    count_ = std::clamp(count.value, 0, kMaxLessons);
    for (const auto& [lesson, line] : lessonSections_) {
      if (lesson > count_) {
        Add(Severity::kWarning, "lesson-beyond-count", lesson,
            "Lesson " + std::to_string(lesson) + " is beyond the count of " +
                std::to_string(count_) + ": no student will see it",
            "l" + std::to_string(lesson), "", "", line);
      }
    }
  }

  // Reports a path the program finds only by ignoring letter case.
  void NoteCase(int lesson, const std::string& onDisk, const std::string& asWritten,
                const std::string& section, const std::string& key) {
    if (onDisk == asWritten) return;
    Add(Severity::kWarning, "path-case", lesson,
        Relative(asWritten, result_.course) + " is found only by ignoring letter case (it is " +
            Relative(onDisk, result_.course) +
            " on disk): the program finds it, but write it as it is named",
        section, key, Relative(asWritten, result_.course));
  }

  void CheckLessons() {
    std::vector<bool> hasSection(static_cast<std::size_t>(count_) + 1, false);
    for (const auto& [lesson, line] : lessonSections_) {
      if (lesson <= count_) hasSection[static_cast<std::size_t>(lesson)] = true;
    }
    const std::string buy = fs_.Expand(kFallbackVideoPage);
    const std::string nopage = fs_.Expand(kFallbackWorkbookPage);
    // Each row is checked as the program's reader hands it over; a big
    // course's rows are never all held at once.
    int lesson = 0;
    int skipUntil = 0;
    ReadLessons(*ini_, fs_, [&](LessonEntry&& row) {
      ++lesson;
      if (lesson <= skipUntil) return;
      const auto n = static_cast<std::size_t>(lesson);
      const std::string section = "l" + std::to_string(lesson);
      if (!hasSection[n]) {
        // A run of missing sections is one finding: a count far too large
        // would otherwise give one for each of thousands of rows.
        std::size_t last = n;
        while (last + 1 < hasSection.size() && !hasSection[last + 1]) ++last;
        const std::string which =
            last == n ? "Lesson " + std::to_string(lesson) + " has no section [" + section + "]"
                      : "Lessons " + std::to_string(lesson) + " to " + std::to_string(last) + " (" +
                            std::to_string(last - n + 1) + " lessons) have no sections";
        Add(Severity::kError, "lesson-section-missing", lesson,
            which + ": " +
                (last == n ? "its row has no title and shows"
                           : "their rows have no titles and show") +
                " data/buy.htm and workbook/nopage.htm",
            section);
        usesBuy_ = usesNopage_ = true;
        skipUntil = static_cast<int>(last);
        return;
      }
      if (row.title.empty()) {
        Add(Severity::kWarning, "title-missing", lesson,
            "Lesson " + std::to_string(lesson) + " has no title: its row is blank", section,
            "title");
      }
      CheckPath(lesson, section, "vsource", row.videoPage, kFallbackVideoPage, buy);
      CheckPath(lesson, section, "hsource", row.workbookPage, kFallbackWorkbookPage, nopage);
      CheckPath(lesson, section, "wsource", row.document, "", "");
      usesBuy_ = usesBuy_ || row.videoPage == buy;
      usesNopage_ = usesNopage_ || row.workbookPage == nopage;
      if (row.videoPage != buy) AddPage(std::move(row.videoPage), lesson);
      if (row.workbookPage != nopage) AddPage(std::move(row.workbookPage), lesson);
    });
    result_.lessons = lesson;
  }

  // One of a lesson's three paths: `shown` is what the program took from
  // it (the path, the fallback page, or "" for no document).
  void CheckPath(int lesson, const std::string& section, const std::string& key,
                 const std::string& shown, std::string_view fallback,
                 const std::string& fallbackPath) {
    const std::string written = ini_->ReadString(section, key, "");
    // Made only for a finding: most paths are in order.
    const auto fallbackName = [&] { return Relative(fallbackPath, result_.course); };
    const auto consequence = [&] {
      return fallback.empty() ? std::string("the Open button stays off")
                              : "the student sees " + fallbackName();
    };
    if (written.empty()) {
      if (fallback.empty()) {
        Add(Severity::kNote, "document-none", lesson,
            "Lesson " + std::to_string(lesson) + " names no document: " + consequence(), section,
            key);
      } else {
        Add(Severity::kWarning, "path-none", lesson,
            "Lesson " + std::to_string(lesson) + " names no " +
                (key == "vsource" ? "video page" : "workbook page") + ": " + consequence(),
            section, key);
      }
      return;
    }
    const std::string asWritten = platform::LexicalExpand(written, result_.course);
    if (platform::IsDriveLetterPath(written) || written.front() == '/' || written.front() == '\\') {
      Add(Severity::kWarning, "path-absolute", lesson,
          Quoted(written) +
              " is an absolute path: the course will not work from another "
              "folder or computer; write it relative to the course, as .\\data\\...",
          section, key, written);
    } else if (!Inside(asWritten, result_.course)) {
      Add(Severity::kWarning, "path-outside-course", lesson,
          Quoted(written) +
              " points outside the course folder: the course will not move to "
              "another computer as it is",
          section, key, written);
    }
    if (written == fallback) {
      Add(Severity::kNote, "path-fallback", lesson,
          "Lesson " + std::to_string(lesson) + " names " + fallbackName() +
              " itself: the row shows the grey icon",
          section, key, written);
      return;
    }
    const bool found = fallback.empty() ? !shown.empty() : shown != fallbackPath;
    if (found) {
      NoteCase(lesson, shown, asWritten, section, key);
      return;
    }
    if (platform::IsDriveLetterPath(written)) {
      Add(Severity::kError, "path-missing", lesson,
          Quoted(written) + " names a drive, which no course folder has here: " + consequence(),
          section, key, written);
      return;
    }
    const bool folder = platform::KindOf(fs_.Expand(written)) == platform::EntryKind::kFolder;
    Add(Severity::kError, folder ? "path-is-folder" : "path-missing", lesson,
        Quoted(written) + (folder ? " is a folder, not a file: " : " does not exist: ") +
            consequence(),
        section, key, written);
  }

  void AddPage(std::string path, int lesson) {
    if (path.empty()) return;
    pages_.try_emplace(std::move(path), lesson);
  }

  void CheckFixedPages() {
    struct Fixed {
      std::string_view path;
      bool needed;
      const char* role;
    };
    const Fixed fixed[] = {
        {".\\data\\welcome.htm", true, "the main window's first page"},
        {".\\workbook\\welcome.htm", true, "the workbook window's first page"},
        {kFallbackVideoPage, usesBuy_, "shown for lessons without their video page"},
        {kFallbackWorkbookPage, usesNopage_, "shown for lessons without their workbook page"},
    };
    for (const Fixed& page : fixed) {
      const std::string asWritten = platform::LexicalExpand(page.path, result_.course);
      const std::string name = Relative(asWritten, result_.course);
      if (fs_.Exists(page.path)) {
        const std::string onDisk = fs_.Expand(page.path);
        NoteCase(0, onDisk, asWritten, "", "");
        AddPage(onDisk, 0);
        continue;
      }
      Add(page.needed ? Severity::kError : Severity::kWarning, "page-missing", 0,
          name + " (" + page.role + ") does not exist" +
              (page.needed ? ": the student sees an error page" : ""),
          "", "", name);
    }
  }

  // A page's references, each with what it names, read apart from the
  // rest of the checker so that pages can be read side by side.
  struct ScannedReference {
    PageReference ref;
    std::string path;
    platform::EntryKind kind = platform::EntryKind::kMissing;
  };
  struct PageScan {
    bool read = false;
    std::vector<ScannedReference> refs;
    // Media elements with a source the checker cannot look at (a web
    // address): where they play is not known here.
    std::set<int> mediaOnTheWeb;
  };

  static PageScan ScanPage(const std::string& page) {
    PageScan scan;
    const std::string ext = ExtensionOf(page);
    if (ext != "htm" && ext != "html" && ext != "xhtml" && ext != "shtml") return scan;
    platform::FileContents file = platform::ReadRegularFile(page, kMaxPageBytes);
    if (file.status != platform::FileContents::Status::kRead) return scan;
    scan.read = true;
    const std::string folder = Folder(page);
    std::set<std::string> seen;
    for (PageReference& ref : FindReferences(rules::DecodeCourseText(std::move(file.bytes)))) {
      const std::string target = LocalTarget(ref.value);
      if (target.empty()) {
        if (ref.mediaElement >= 0) scan.mediaOnTheWeb.insert(ref.mediaElement);
        continue;
      }
      std::string path = platform::LexicalExpand(target, folder);
      // A file named twice is reported once; each media element keeps all
      // of its sources.
      if (!seen.insert(ref.element + " " + std::to_string(ref.mediaElement) + " " + path).second) {
        continue;
      }
      const platform::EntryKind kind = platform::KindOf(path);
      scan.refs.push_back({std::move(ref), std::move(path), kind});
    }
    return scan;
  }

  void CheckPages() {
    // In the order of first use, so that a report reads from lesson 1 on.
    std::vector<std::pair<std::string, int>> pages(pages_.begin(), pages_.end());
    std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    // Reading and parsing the pages is most of the work for a big course:
    // it is shared among the processor's cores.
    std::vector<PageScan> scans(pages.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i; (i = next++) < pages.size();) scans[i] = ScanPage(pages[i].first);
    };
    {
      const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
      std::vector<std::jthread> helpers;
      if (pages.size() >= 256) {
        for (unsigned i = 1; i < cores; ++i) helpers.emplace_back(work);
      }
      work();
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
      ReportPage(pages[i].first, pages[i].second, scans[i]);
    }
  }

  // One <video> or <audio> of a page: the sources found on disk.
  struct MediaElement {
    std::string element;
    std::vector<std::pair<std::string, const MediaFormat*>> sources;  // as written, format
    bool unjudged = false;  // a source whose format is not known, or missing
  };

  void ReportPage(const std::string& page, int lesson, const PageScan& scan) {
    if (!scan.read) return;
    ++result_.pages;
    const std::string name = Relative(page, result_.course);
    std::map<int, MediaElement> media;
    for (const ScannedReference& scanned : scan.refs) {
      const PageReference& ref = scanned.ref;
      const std::string& path = scanned.path;
      const std::string where =
          name + ": <" + ref.element + " " + ref.attribute + "=" + Quoted(ref.value) + ">";
      if (!Inside(path, result_.course)) {
        Add(Severity::kWarning, "reference-outside-course", lesson,
            where +
                " points outside the course folder: the course will not move to another "
                "computer as it is",
            "", "", name);
      }
      if (scanned.kind == platform::EntryKind::kMissing) {
        if (fs_.Exists(path)) {
          Add(Severity::kError, "reference-case", lesson,
              where + " is found only by ignoring letter case (it is " +
                  Relative(fs_.Expand(path), result_.course) +
                  " on disk): Windows finds it, the page view on Linux does not",
              "", "", name);
        } else {
          Add(Severity::kError, "reference-missing", lesson, where + " does not exist", "", "",
              name);
        }
        if (ref.mediaElement >= 0) media[ref.mediaElement].unjudged = true;
        continue;
      }
      if (scanned.kind == platform::EntryKind::kFolder) continue;
      if (ref.mediaElement >= 0) {
        MediaElement& element = media[ref.mediaElement];
        if (ref.element != "source") element.element = ref.element;
        const MediaFormat& format = FormatOf(path);
        if (format.playback == Playback::kUnknown) {
          element.unjudged = true;
          Add(Severity::kWarning, "media-unknown", lesson,
              where + " is in a format the checker does not know (" + format.name +
                  "): " + std::string(kPlaysEverywhere),
              "", "", name);
        } else if (format.playback == Playback::kMedia) {
          element.sources.emplace_back(ref.value, &format);
        }
        continue;
      }
      CheckPlugin(ref, path, where, name, lesson);
    }
    for (auto& [id, element] : media) {
      if (!scan.mediaOnTheWeb.contains(id)) JudgeMedia(element, name, lesson);
    }
  }

  static constexpr std::string_view kPlaysEverywhere =
      "H.264 MP4 (AAC audio) plays on Linux and on Windows";

  // Where an element plays is where any of its sources plays: the engine
  // takes the first one it can.
  void JudgeMedia(const MediaElement& element, const std::string& page, int lesson) {
    if (element.sources.empty()) return;
    bool onLinux = false, onWindows = false;
    std::string sources;
    for (const auto& [value, format] : element.sources) {
      onLinux = onLinux || format->onLinux;
      onWindows = onWindows || format->onWindows;
      sources += (sources.empty() ? "" : ", ") + value + " is " + format->name;
    }
    if (onLinux && onWindows) return;
    if (element.unjudged && !onLinux && !onWindows) return;  // told of already
    const std::string what =
        page + ": <" + (element.element.empty() ? "video" : element.element) + ">";
    if (!onLinux && !onWindows) {
      Add(Severity::kError, "media-unplayable", lesson,
          what + " plays on no desktop: neither page engine plays its sources (" + sources +
              "): use H.264 MP4 (AAC audio), which plays on Linux and on Windows",
          "", "", page);
      return;
    }
    if (element.unjudged) return;
    const std::string desktop = onLinux ? "Linux" : "Windows";
    const std::string other = onLinux ? "Windows' page engine (Internet Explorer)" : "WebKitGTK";
    Add(Severity::kWarning, "media-not-everywhere", lesson,
        what + " plays on " + desktop + " only: " + other + " plays none of its sources (" +
            sources + "): offer H.264 MP4 (AAC audio) as well, which plays on both",
        "", "", page);
  }

  const MediaFormat& FormatOf(const std::string& path) {
    if (const auto it = formats_.find(path); it != formats_.end()) return it->second;
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    const ReadAt read = [&in](std::uint64_t offset, std::size_t count) {
      std::string bytes(count, '\0');
      in.clear();
      in.seekg(static_cast<std::streamoff>(offset));
      in.read(bytes.data(), static_cast<std::streamsize>(count));
      bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
      return bytes;
    };
    return formats_.emplace(path, SniffMedia(read, ec ? 0 : size)).first->second;
  }

  void CheckPlugin(const PageReference& ref, const std::string& path, const std::string& where,
                   const std::string& page, int lesson) {
    if (ref.element != "object" && ref.element != "embed") return;
    const std::string ext = ExtensionOf(path);
    if (ext == "htm" || ext == "html" || ext == "svg") return;
    const MediaFormat& format = FormatOf(path);
    if (format.playback == Playback::kNotMedia) return;
    Add(Severity::kError, "plugin-content", lesson,
        where + " (" + format.name +
            ") needs a plug-in, and the page view runs none: use a <video> or <audio> element "
            "with H.264 MP4 (AAC audio), which plays on Linux and on Windows",
        "", "", page);
  }

  // By lesson (the course first), then by kind, each kind in the order
  // found; the titles of the lessons named.
  void Order() {
    std::stable_sort(result_.findings.begin(), result_.findings.end(),
                     [](const Finding& a, const Finding& b) {
                       return a.lesson != b.lesson ? a.lesson < b.lesson : a.kind < b.kind;
                     });
    for (const Finding& f : result_.findings) {
      if (f.lesson > 0 && !result_.titles.contains(f.lesson)) {
        result_.titles[f.lesson] =
            ini_ != nullptr ? ini_->ReadString("l" + std::to_string(f.lesson), "title", "") : "";
      }
    }
  }

  platform::RealFileSystem fs_;
  CheckResult result_;
  std::unique_ptr<rules::ParsedIni> ini_;
  std::vector<std::pair<int, int>> lessonSections_;  // lesson, line
  int countLine_ = 0;
  std::int32_t count_ = 0;
  bool usesBuy_ = false;
  bool usesNopage_ = false;
  std::unordered_map<std::string, int> pages_;  // page -> first lesson using it
  std::unordered_map<std::string, MediaFormat> formats_;
};

}  // namespace

CheckResult CheckCourse() { return Checker().Run(); }

}  // namespace corvanta::check
