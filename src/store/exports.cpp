/*
 * Builds the output of the commands that print a course's notes and its log. Both go through
 * ExportOf, which finds the course in the working directory, reads what is kept of it and hands
 * that to a callback for formatting. Status 2 means no lessons were found, 1 that the database
 * could not be read, and 0 that there is output.
 */
#include "store/exports.h"

#include "practice/log_print.h"
#include "practice/notes_export.h"
#include "store/course_store.h"

namespace corvanta::store {

Export ExportOf(const std::string& stateFolder, const PrintCourse& print) {
  practice::CourseHere here = practice::CourseInWorkingDirectory();
  if (!here.lessons) return {.status = 2, .out = {}, .error = here.error};
  // Without a course or a state folder the lessons are still printed, with an empty reading.
  if (here.course.empty() || stateFolder.empty()) {
    return {.status = 0, .out = print(*here.lessons, CourseReading{}, here.course), .error = {}};
  }
  CourseReading reading = ReadCourse(stateFolder, here.course);
  if (!reading.error.empty()) return {.status = 1, .out = {}, .error = reading.error};
  // Warnings travel in `error` with status 0, so callers must judge success by the status.
  return {
      .status = 0, .out = print(*here.lessons, reading, here.course), .error = reading.warnings};
}

Export ExportNotes(const std::string& stateFolder) {
  return ExportOf(stateFolder, [](const LessonTable& lessons, const CourseReading& reading,
                                  const std::string& course) {
    return practice::NotesMarkdown(lessons, reading.progress, course);
  });
}

Export ExportLog(const std::string& stateFolder, bool json, practice::Day today) {
  return ExportOf(stateFolder,
                  [json, today](const LessonTable& lessons, const CourseReading& reading,
                                const std::string& course) {
                    return json ? practice::LogJson(lessons, reading.log, course, today)
                                : practice::LogTable(lessons, reading.log, course, today);
                  });
}

}  // namespace corvanta::store
