#pragma once

// The course's rows, read into the program's values and written back from
// them: each lesson a row of `lessons` with its sections and notes, each
// lesson's day a row of `practice_days` with its spans in `span_days`.
// Writing takes the change from one value to the next, so that only what
// changed is written: a column, a section, a note.
#include <string>

#include "practice/log.h"
#include "practice/progress.h"
#include "sqlite/sqlite.h"

namespace corvanta::store {

struct Contents {
  CourseProgress progress;
  practice::CourseLog log;
};
// Every row, as the program keeps it; a row past the program's limits (a
// later version's rules) is brought within them, never refused.
Contents ReadContents(sqlite::Database& db, const std::string& courseRealPath);

void WriteCourseRow(sqlite::Database& db, const std::string& courseRealPath);
void WriteLastPlayed(sqlite::Database& db, const std::string& lesson);
// The lesson's row as `after`, where it differs from `before`.
void WriteLessonChange(sqlite::Database& db, const std::string& lesson,
                       const LessonProgress& before, const LessonProgress& after);
// Adds the log's times and passes to the rows (top speeds the higher).
void AddToLog(sqlite::Database& db, const practice::CourseLog& added);

}  // namespace corvanta::store
