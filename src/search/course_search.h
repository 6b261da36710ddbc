#pragma once

// Search across the course as the main window offers it: the index of the
// course's lessons, built on threads of its own from the moment it is made
// (never before the student first searches), answering while it grows,
// and what the window says of it.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/catalogue.h"
#include "practice/rules.h"
#include "search/build.h"
#include "search/index.h"

namespace corvanta::search {

// What search reads of one lesson: its title, its video page's text and
// the chapters the page's video names (a .vtt file of the course, read as
// the lesson's page would have it read), the student's notes, and the text
// of its workbook page (not the fallback page's). A page that cannot be
// read adds nothing.
LessonText ReadLessonText(const LessonEntry& lesson, const std::string& courseFolder,
                          practice::Notes notes);

// The catalogue's lessons as the index's build asks for them: each held
// under its page and title, its files stamped by the file system, read by
// ReadLessonText with its notes (a row past `notes` has none).
CourseLessons LessonsOfCourse(std::shared_ptr<const std::vector<LessonEntry>> lessons,
                              std::shared_ptr<const std::vector<practice::Notes>> notes,
                              std::string courseFolder);

// The index's file for a course: "course-<hash>-search.sqlite" in the
// cache folder.
std::string IndexFileName(std::string_view courseRealPath);

class CourseSearch {
 public:
  // Brings the index in `indexPath` ("" for one in memory; one in memory too
  // when the file can be neither read nor made) up to date with `lessons`,
  // on threads of its own, starting now.
  CourseSearch(std::string indexPath, CourseLessons lessons, unsigned threads);
  // Stops the reading where it is, and waits for its threads.
  ~CourseSearch();
  CourseSearch(const CourseSearch&) = delete;
  CourseSearch& operator=(const CourseSearch&) = delete;

  std::size_t Lessons() const { return lessons_.count; }
  // How many lessons are in so far; all of them once Done().
  std::size_t Read() const { return read_.load(); }
  bool Done() const { return done_.load(); }

  // The rows of the lessons held so far that match `query`, in order.
  std::vector<std::size_t> Rows(std::string_view query) const;
  // Where the lesson of `row` matches `query`.
  std::optional<Match> Describe(std::size_t row, std::string_view query) const;

 private:
  CourseLessons lessons_;
  std::unique_ptr<Index> index_;
  std::atomic<const Index*> ready_{nullptr};  // index_, once opened
  std::atomic<std::size_t> read_{0};
  std::atomic<bool> done_{false};
  std::jthread builder_;  // last: it stops and is joined first
};

// How many threads read a course's pages on a machine of `cores` cores:
// one core is left to the windows.
unsigned SearchThreads(unsigned cores);

// What the window says of a search.
// While the pages are read: "Reading pages: 12,000 of 100,000".
std::string ReadingText(std::size_t read, std::size_t lessons);
// How many lessons matched: "No lesson matches", "1 lesson", "3 lessons".
std::string FoundText(std::size_t found);
// Where a lesson matched, for its row's tooltip and description and the
// line under the list: "Found in the title", "Found on the page: …",
// "Found in the chapter \"The barre F\" at 0:10", "Found in your note at
// 1:23: …", "Found in the workbook: …".
std::string WhereText(const Match& match);
// A number as the student reads it: 12,000.
std::string Grouped(std::size_t number);

}  // namespace corvanta::search
