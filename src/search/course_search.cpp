/*
 * Gathers each lesson's searchable text, keeps a course's index up to date on a background thread,
 * and words the results for the window. LessonsOfCourse wraps the catalogue in functions that
 * BuildIndex calls to key, stamp and read lessons. CourseSearch opens the index on its own thread,
 * publishes it through an atomic pointer, then lets the build fill it while queries already run
 * against it. Progress and completion travel through atomics too, so callers poll and are never
 * called back.
 */
#include "search/course_search.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/error.h"
#include "core/file_url.h"
#include "platform/files.h"
#include "practice/chapters.h"
#include "practice/notes_export.h"
#include "practice/progress.h"
#include "search/page_text.h"
#include "wincompat/text.h"

namespace corvanta::search {
namespace {

// Larger than any lesson's page: such a file is no page to read.
constexpr std::size_t kMostPageBytes = 8u << 20;

std::string Quoted(std::string_view text) { return "\u201c" + std::string(text) + "\u201d"; }

// What search reads of the page in `path`: none for one that cannot be read.
std::optional<PageRead> ReadPageFile(const std::string& path) {
  platform::FileContents file = platform::ReadRegularFile(path, kMostPageBytes);
  if (file.status != platform::FileContents::Status::kRead) return std::nullopt;
  return ReadPage(wincompat::DecodeCourseText(std::move(file.bytes)));
}

// The workbook page a lesson has of its own (the fallback page says only
// that it has none).
const std::string* OwnWorkbook(const LessonEntry& lesson) {
  // The pointer leads into `lesson` itself, so it is good only while that entry lives.
  return lesson.fallbackWorkbook || lesson.workbookPage.empty() ? nullptr : &lesson.workbookPage;
}

}  // namespace

LessonText ReadLessonText(const LessonEntry& lesson, const std::string& courseFolder,
                          practice::Notes notes) {
  LessonText text{.title = lesson.title, .page = {}, .chapters = {}, .notes = std::move(notes)};
  // The workbook comes first because the returns below end early: a lesson with no video page, or
  // one that cannot be read, still gives its title, notes and workbook text.
  if (const std::string* workbook = OwnWorkbook(lesson)) {
    if (std::optional<PageRead> read = ReadPageFile(*workbook))
      text.workbook = std::move(read->text);
  }
  if (lesson.videoPage.empty()) return text;
  std::optional<PageRead> read = ReadPageFile(lesson.videoPage);
  if (!read) return text;
  PageRead& page = *read;
  text.page = std::move(page.text);
  if (page.chapters.empty()) return text;
  // The same file, and the same refusals, as when the lesson's page asks
  // for it: only a chapters file of the course is read.
  const std::string address = ResolvedAddress(FileUrlFromPath(lesson.videoPage), page.chapters);
  const std::optional<std::string> path = practice::ChaptersPath(address, courseFolder);
  if (!path) return text;
  const platform::FileContents chapters =
      platform::ReadRegularFile(*path, practice::kMostChapterFileBytes);
  // Recorded even when the read failed: the stamp then covers this path, and a later build can
  // notice that the file has changed.
  text.chaptersFile = *path;
  if (chapters.status == platform::FileContents::Status::kRead) {
    text.chapters = practice::ReadChapters(chapters.bytes).chapters;
  }
  return text;
}

CourseLessons LessonsOfCourse(std::shared_ptr<const std::vector<LessonEntry>> lessons,
                              std::shared_ptr<const std::vector<practice::Notes>> notes,
                              std::string courseFolder) {
  // The functions returned below outlive this call and run on other threads, so each holds a share
  // of the vectors it uses.
  const auto notesOf = [notes](std::size_t row) {
    return row < notes->size() ? (*notes)[row] : practice::Notes{};
  };
  // The build's reading threads call `stamp` and `read` side by side; the shared vectors are
  // const, so no lock is needed.
  return {.count = lessons->size(),
          .key =
              [lessons](std::size_t row) {
                // A title of its own makes a lesson of its own, on any page.
                return (*lessons)[row].videoPage + '\x1f' + (*lessons)[row].title;
              },
          .stamp =
              [lessons, notesOf](std::size_t row, const std::string& chaptersFile) {
                const std::string& page = (*lessons)[row].videoPage;
                const std::string* workbook = OwnWorkbook((*lessons)[row]);
                // A path that is empty gets a default stamp, which compares equal from build to
                // build, so a lesson without that file is not read again on its account.
                return Stamp{.page = page.empty() ? platform::FileStamp{} : platform::StampOf(page),
                             .chaptersFile = chaptersFile,
                             .chapters = chaptersFile.empty() ? platform::FileStamp{}
                                                              : platform::StampOf(chaptersFile),
                             .notes = NotesSum(notesOf(row)),
                             .workbook = workbook == nullptr ? platform::FileStamp{}
                                                             : platform::StampOf(*workbook)};
              },
          .read =
              [lessons, notesOf, courseFolder = std::move(courseFolder)](std::size_t row) {
                return ReadLessonText((*lessons)[row], courseFolder, notesOf(row));
              }};
}

std::string IndexFileName(std::string_view courseRealPath) {
  return CourseFileStem(courseRealPath) + "-search.sqlite";
}

// Opening the index happens on the new thread as well, so the constructor does not wait for the
// disk.
CourseSearch::CourseSearch(std::string indexPath, CourseLessons lessons, unsigned threads)
    : lessons_(std::move(lessons)) {
  builder_ = std::jthread([this, indexPath = std::move(indexPath), threads](std::stop_token stop) {
    try {
      index_ = std::make_unique<Index>(indexPath);
    } catch (const Error& error) {
      // Searched all the same: read anew each time.
      std::fprintf(stderr, "The search's index cannot be kept (%s): it is made in memory\n",
                   error.what());
      index_ = std::make_unique<Index>();
    }
    // Published before the build starts, so that queries are answered from what the index holds
    // already. Other threads reach the index through `ready_` and leave `index_` alone.
    ready_.store(index_.get());
    try {
      BuildIndex(
          *index_, lessons_, threads, [this](std::size_t done) { read_.store(done); },
          [&stop] { return stop.stop_requested(); });
    } catch (const Error& error) {
      // What it holds is searched; the rest is read again next time.
      std::fprintf(stderr, "The search's index is not brought up to date: %s\n", error.what());
    }
    // Reached after a build that failed with an Error too, which lets the search field's timer
    // stop asking; only a requested stop leaves it false.
    done_.store(!stop.stop_requested());
  });
}

// Before the index is open, or when reading it fails, the answer is the same as for no match: an
// empty list.
std::vector<std::size_t> CourseSearch::Rows(std::string_view query) const {
  const Index* index = ready_.load();
  try {
    if (index != nullptr) return index->Rows(query);
  } catch (const Error& error) {
    std::fprintf(stderr, "The search's index cannot be read: %s\n", error.what());
  }
  return {};
}

std::optional<Match> CourseSearch::Describe(std::size_t row, std::string_view query) const {
  const Index* index = ready_.load();
  try {
    if (index != nullptr) return index->Describe(row, query);
  } catch (const Error&) {
    // Told by Rows(), which asked first.
  }
  return std::nullopt;
}

// BuildIndex polls the stop between lessons and ends its own threads before it returns, so the
// join lasts until the work in hand is done. The index must outlive that work.
CourseSearch::~CourseSearch() {
  builder_.request_stop();
  if (builder_.joinable()) builder_.join();
}

// The clamp gives one thread to 8: 1 core gives 2 - 1 = 1, 4 cores give 3, and 16 give 9 - 1 = 8.
unsigned SearchThreads(unsigned cores) { return std::clamp(cores, 2u, 9u) - 1; }

std::string Grouped(std::size_t number) {
  std::string digits = std::to_string(number);
  // Works from the right, so an insertion does not shift the places still to come: "1234567"
  // becomes "1234,567", then "1,234,567". Stopping at 3 keeps "123456" from gaining a leading
  // comma.
  for (std::size_t at = digits.size(); at > 3;) {
    at -= 3;
    digits.insert(at, ",");
  }
  return digits;
}

std::string ReadingText(std::size_t read, std::size_t lessons) {
  return "Reading pages: " + Grouped(read) + " of " + Grouped(lessons);
}

std::string FoundText(std::size_t found) {
  if (found == 0) return "No lesson matches";
  return Grouped(found) + (found == 1 ? " lesson" : " lessons");
}

std::string WhereText(const Match& match) {
  // Carries its own leading space and is empty without a time, so the sentences below read
  // properly either way.
  const std::string at = match.time ? " at " + practice::Clock(*match.time) : std::string();
  switch (match.where) {
    case Match::Where::kTitle:
      return "Found in the title";
    case Match::Where::kChapter:
      return "Found in the chapter " + Quoted(match.text) + at;
    case Match::Where::kNote:
      return "Found in your note" + at + ": " + Quoted(match.text);
    case Match::Where::kPage:
      return "Found on the page: " + Quoted(match.text);
    case Match::Where::kWorkbook:
      return "Found in the workbook: " + Quoted(match.text);
  }
  return {};
}

}  // namespace corvanta::search
