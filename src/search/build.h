#pragma once

// The index brought up to date with the course: each lesson's files
// looked at, only those that changed read again (on threads), the lessons
// read written a batch at a time, and those gone from the catalogue
// forgotten.
#include <cstddef>
#include <functional>
#include <string>

#include "search/index.h"

namespace corvanta::search {

// What the build asks of the course, by catalogue row.
struct CourseLessons {
  std::size_t count = 0;
  // What the index holds the lesson under: rows of one key are one lesson.
  std::function<std::string(std::size_t row)> key;
  // Its files as they stand now: its page's, that of `chaptersFile` (the
  // chapters file it named when last read, "" for none), its notes' sum.
  std::function<Stamp(std::size_t row, const std::string& chaptersFile)> stamp;
  // Its texts, read (its page's file read and its text taken out: most of
  // the work).
  std::function<LessonText(std::size_t row)> read;
};

// Brings `index` up to date with `lessons` on `threads` reading threads;
// the lessons it held before are found at their rows at once (and looked
// at meanwhile). `progress` hears how many rows are in (held, or read and
// written), in order; `stop` ends it early, between one page and the next.
void BuildIndex(Index& index, const CourseLessons& lessons, unsigned threads,
                const std::function<void(std::size_t done)>& progress,
                const std::function<bool()>& stop);

// The lessons of `rows` given their texts by `read`: every row read, nothing
// held before (the tests and the fuzz targets).
CourseLessons LessonsRead(std::size_t rows, std::function<LessonText(std::size_t row)> read);

}  // namespace corvanta::search
