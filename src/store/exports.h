#pragma once

// What the commands that print of a course print: --notes (the student's
// notes as Markdown) and --log (the practice log, as a table or JSON), for
// the course in the working directory, with the checker's exit statuses
// (0; 1 when the course's database cannot be read; 2 when there is no
// catalogue). They read the database and change nothing in it.
#include <functional>
#include <string>

#include "core/catalogue.h"
#include "practice/log.h"
#include "store/course_store.h"

namespace corvanta::store {

struct Export {
  int status = 0;
  std::string out;
  std::string error;
};
// What `print` makes of the course in the working directory (its
// catalogue, what its database holds, its folder), with those statuses.
using PrintCourse = std::function<std::string(
    const LessonTable& lessons, const CourseReading& reading, const std::string& course)>;
Export ExportOf(const std::string& stateFolder, const PrintCourse& print);

Export ExportNotes(const std::string& stateFolder);
Export ExportLog(const std::string& stateFolder, bool json, practice::Day today);

}  // namespace corvanta::store
