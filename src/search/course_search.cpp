/*
 * Gathers what one lesson offers to search, runs the index's building in the background, and words
 * its progress and results. ReadLessonText takes the page's text first, then follows its chapters
 * address, and gives back what it has as soon as a step fails. CourseSearch runs BuildIndex on a
 * thread of its own, which hands results over only through the index, which locks itself, and two
 * atomics: the count read and the done mark.
 */
#include "search/course_search.h"

#include <algorithm>
#include <utility>

#include "core/file_url.h"
#include "platform/files.h"
#include "practice/chapters.h"
#include "practice/notes_export.h"
#include "wincompat/text.h"

namespace corvanta::search {
namespace {

// Larger than any lesson's page: such a file is no page to read.
constexpr std::size_t kMostPageBytes = 8u << 20;

std::string Quoted(std::string_view text) { return "\u201c" + std::string(text) + "\u201d"; }

}  // namespace

LessonText ReadLessonText(const LessonEntry& lesson, const std::string& courseFolder,
                          practice::Notes notes) {
  // Title and notes go in first, so each early return below still gives them.
  LessonText text{.title = lesson.title, .page = {}, .chapters = {}, .notes = std::move(notes)};
  if (lesson.videoPage.empty()) return text;
  platform::FileContents file = platform::ReadRegularFile(lesson.videoPage, kMostPageBytes);
  if (file.status != platform::FileContents::Status::kRead) return text;
  PageRead page = ReadPage(wincompat::DecodeCourseText(std::move(file.bytes)));
  text.page = std::move(page.text);
  if (page.chapters.empty()) return text;
  // The same file, and the same refusals, as when the lesson's page asks
  // for it: only a chapters file of the course is read.
  const std::string address = ResolvedAddress(FileUrlFromPath(lesson.videoPage), page.chapters);
  const std::optional<std::string> path = practice::ChaptersPath(address, courseFolder);
  if (!path) return text;
  const platform::FileContents chapters =
      platform::ReadRegularFile(*path, practice::kMostChapterFileBytes);
  if (chapters.status == platform::FileContents::Status::kRead) {
    text.chapters = practice::ReadChapters(chapters.bytes).chapters;
  }
  return text;
}

CourseSearch::CourseSearch(std::size_t lessons, std::function<LessonText(std::size_t row)> read,
                           unsigned threads)
    : lessons_(lessons) {
  // Started in the body, once the index and both atomics exist, since the thread uses them through
  // `this`.
  builder_ = std::jthread([this, read = std::move(read), threads](std::stop_token stop) {
    BuildIndex(
        index_, lessons_, read, threads, [this](std::size_t done) { read_.store(done); },
        [&stop] { return stop.stop_requested(); });
    // BuildIndex returns only after its helpers have ended, so Done() means that every row is in;
    // a stopped build stays not done.
    done_.store(!stop.stop_requested());
  });
}

CourseSearch::~CourseSearch() {
  builder_.request_stop();
  if (builder_.joinable()) builder_.join();
}

// One core or a count of 0 gives 1 thread, 4 cores give 3, and from 9 cores on it stays at 8.
unsigned SearchThreads(unsigned cores) { return std::clamp(cores, 2u, 9u) - 1; }

std::string Grouped(std::size_t number) {
  std::string digits = std::to_string(number);
  // Works from the right, so an insertion never shifts the places still to come: 1234567 becomes
  // 1234,567, then 1,234,567.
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
  // A time of 0 is still told: the test is whether there is a time, not its value.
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
  }
  return {};
}

}  // namespace corvanta::search
