// Each lesson's three paths, found by the program's own reader and path
// rules, and the fixed pages every course needs.
#include <vector>

#include "check/course_check.h"
#include "core/catalogue.h"

namespace corvanta::check {
namespace {

// One of a lesson's three paths: `shown` is what the program took from it
// (the path, the fallback page, or "" for no document).
void CheckPath(CourseCheck& check, int lesson, const std::string& section, const std::string& key,
               const std::string& shown, std::string_view fallback,
               const std::string& fallbackPath) {
  // A missing key and an empty value both read as "", so both end in the "names no" findings
  // below.
  const std::string written = check.ini->ReadString(section, key, "");
  const std::string& course = check.result.course;
  // Made only for a finding: most paths are in order.
  const auto fallbackName = [&] { return Relative(fallbackPath, course); };
  // Only the document has no fallback page, so an empty fallback also tells which of the two
  // outcomes to describe.
  const auto consequence = [&] {
    return fallback.empty() ? std::string("the Open button stays off")
                            : "the student sees " + fallbackName();
  };
  const auto about = [&](Kind kind, std::string message, std::string path = "") {
    return Draft{.kind = kind,
                 .lesson = lesson,
                 .section = section,
                 .key = key,
                 .path = std::move(path),
                 .message = std::move(message)};
  };
  if (written.empty()) {
    if (fallback.empty()) {
      check.Add(about(Kind::kDocumentNone,
                      "Lesson " + std::to_string(lesson) + " names no document: " + consequence()));
    } else {
      check.Add(about(Kind::kPathNone, "Lesson " + std::to_string(lesson) + " names no " +
                                           (key == "vsource" ? "video page" : "workbook page") +
                                           ": " + consequence()));
    }
    return;
  }
  // Kept in the letters of the catalogue, so that NoteCase can compare it with the name found on
  // disk.
  const std::string asWritten = platform::LexicalExpand(written, course);
  // These two findings do not end the check: an absolute path that is also missing gets a second
  // finding below. The else keeps an absolute path from being reported as outside the course as
  // well.
  if (platform::IsDriveLetterPath(written) || written.front() == '/' || written.front() == '\\') {
    check.Add(about(Kind::kPathAbsolute,
                    Quoted(written) +
                        " is an absolute path: the course will not work from another folder or "
                        "computer; write it relative to the course, as .\\data\\...",
                    written));
  } else if (!Inside(asWritten, course)) {
    check.Add(about(Kind::kPathOutsideCourse,
                    Quoted(written) +
                        " points outside the course folder: the course will not move to another "
                        "computer as it is",
                    written));
  }
  // Must come before the test for a found file: the reader hands over the fallback page here,
  // which that test would take for a path that was not found. The text is compared as written, as
  // ReadLessonWith does for the grey icon.
  if (written == fallback) {
    check.Add(about(Kind::kPathFallback,
                    "Lesson " + std::to_string(lesson) + " names " + fallbackName() +
                        " itself: the row shows the grey icon",
                    written));
    return;
  }
  // The reader puts the fallback in place of a path it cannot find, so getting fallbackPath back
  // means not found. A document has no substitute and comes back empty instead.
  const bool found = fallback.empty() ? !shown.empty() : shown != fallbackPath;
  if (found) {
    check.NoteCase(lesson, shown, asWritten, section, key);
    return;
  }
  if (platform::IsDriveLetterPath(written)) {
    check.Add(
        about(Kind::kPathMissing,
              Quoted(written) + " names a drive, which no course folder has here: " + consequence(),
              written));
    return;
  }
  // Expanded first, so that a folder written in other letter case is still recognised as one.
  const bool folder = check.fs.KindOf(check.fs.Expand(written)) == platform::EntryKind::kFolder;
  check.Add(about(folder ? Kind::kPathIsFolder : Kind::kPathMissing,
                  Quoted(written) + (folder ? " is a folder, not a file: " : " does not exist: ") +
                      consequence(),
                  written));
}

}  // namespace

// Expects two full paths of the same file, one as found and one as written, so any difference
// between them is put down to letter case. Lesson 0 with an empty section and key marks a fixed
// page of the course.
void CourseCheck::NoteCase(int lesson, const std::string& onDisk, const std::string& asWritten,
                           const std::string& section, const std::string& key) {
  if (onDisk == asWritten) return;
  Add({.kind = Kind::kPathCase,
       .lesson = lesson,
       .section = section,
       .key = key,
       .path = Relative(asWritten, result.course),
       .message = Relative(asWritten, result.course) +
                  " is found only by ignoring letter case (it is " +
                  Relative(onDisk, result.course) +
                  " on disk): the program finds it, but write it as it is named"});
}

// Has to run before CheckFixedPages, which reads usesBuy and usesNopage, and before CheckPages,
// which goes through the pages gathered here.
void CheckLessons(CourseCheck& check) {
  // One slot more than there are lessons, so that a lesson's number is its index; slot 0 is never
  // read.
  std::vector<bool> hasSection(static_cast<std::size_t>(check.count) + 1, false);
  for (const auto& [lesson, line] : check.lessonSections) {
    // Sections numbered past the count have no row and no slot here.
    if (lesson <= check.count) hasSection[static_cast<std::size_t>(lesson)] = true;
  }
  // Expanded as the reader expands them, so that a plain comparison tells a row's own page from a
  // fallback.
  const std::string buy = check.fs.Expand(kFallbackVideoPage);
  const std::string nopage = check.fs.Expand(kFallbackWorkbookPage);
  // Each row is checked as the program's reader hands it over; a big
  // course's rows are never all held at once.
  int lesson = 0;
  int skipUntil = 0;
  ReadLessons(*check.ini, check.fs, [&](LessonEntry&& row) {
    ++lesson;
    // The reader still hands over the rows of a reported run; they are counted but not checked
    // again.
    if (lesson <= skipUntil) return;
    const auto n = static_cast<std::size_t>(lesson);
    const std::string section = "l" + std::to_string(lesson);
    if (!hasSection[n]) {
      // A run of missing sections is one finding: a count far too large
      // would otherwise give one for each of thousands of rows.
      std::size_t last = n;
      while (last + 1 < hasSection.size() && !hasSection[last + 1]) ++last;
      // With a count of 10 and sections up to l3, lesson 4 finds last = 10 and reports "Lessons 4
      // to 10 (7 lessons)"; skipUntil then passes over 5 to 10.
      const std::string which =
          last == n ? "Lesson " + std::to_string(lesson) + " has no section [" + section + "]"
                    : "Lessons " + std::to_string(lesson) + " to " + std::to_string(last) + " (" +
                          std::to_string(last - n + 1) + " lessons) have no sections";
      check.Add({.kind = Kind::kLessonSectionMissing,
                 .lesson = lesson,
                 .section = section,
                 .message = which + ": " +
                            (last == n ? "its row has no title and shows"
                                       : "their rows have no titles and show") +
                            " data/buy.htm and workbook/nopage.htm"});
      // These rows leave before the flags are set from the row below, yet they show both fallback
      // pages.
      check.usesBuy = check.usesNopage = true;
      skipUntil = static_cast<int>(last);
      return;
    }
    if (row.title.empty()) {
      check.Add(
          {.kind = Kind::kTitleMissing,
           .lesson = lesson,
           .section = section,
           .key = "title",
           .message = "Lesson " + std::to_string(lesson) + " has no title: its row is blank"});
    }
    CheckPath(check, lesson, section, "vsource", row.videoPage, kFallbackVideoPage, buy);
    CheckPath(check, lesson, section, "hsource", row.workbookPage, kFallbackWorkbookPage, nopage);
    CheckPath(check, lesson, section, "wsource", row.document, "", "");
    // Compared before the moves below can empty the paths.
    check.usesBuy = check.usesBuy || row.videoPage == buy;
    check.usesNopage = check.usesNopage || row.workbookPage == nopage;
    // Fallback pages are left to CheckFixedPages, which adds them under lesson 0.
    if (row.videoPage != buy) check.AddPage(std::move(row.videoPage), lesson);
    if (row.workbookPage != nopage) check.AddPage(std::move(row.workbookPage), lesson);
  });
  check.result.lessons = lesson;
}

void CheckFixedPages(CourseCheck& check) {
  struct Fixed {
    std::string_view path;
    bool needed;
    const char* role;
  };
  const Fixed fixed[] = {
      {kWelcomePage, true, "the main window's first page"},
      {kWorkbookWelcomePage, true, "the workbook window's first page"},
      {kFallbackVideoPage, check.usesBuy, "shown for lessons without their video page"},
      {kFallbackWorkbookPage, check.usesNopage, "shown for lessons without their workbook page"},
  };
  for (const Fixed& page : fixed) {
    const std::string asWritten = platform::LexicalExpand(page.path, check.result.course);
    const std::string name = Relative(asWritten, check.result.course);
    if (check.fs.Exists(page.path)) {
      const std::string onDisk = check.fs.Expand(page.path);
      check.NoteCase(0, onDisk, asWritten, "", "");
      check.AddPage(onDisk, 0);
      continue;
    }
    // One kind covers both weights: a page students will meet is an error, a fallback no lesson
    // uses only a warning.
    check.Add({.kind = Kind::kPageMissing,
               .path = name,
               .message = name + " (" + page.role + ") does not exist" +
                          (page.needed ? ": the student sees an error page" : ""),
               .severity = page.needed ? Severity::kError : Severity::kWarning});
  }
}

}  // namespace corvanta::check
