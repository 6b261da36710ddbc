#pragma once

// The files in which earlier versions of the program kept a course (a
// progress file of versions 1 to 4, a practice log of version 1): read
// only to move them into the database, never written. A reading that is
// not a whole file of the program's (a missing header or end, a line it
// does not know, a value out of range) is damaged, with the reason.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/log.h"
#include "practice/progress.h"

namespace corvanta::store {

struct ProgressReading {
  std::optional<CourseProgress> progress = {};  // when whole
  std::string damage = {};                      // why not
  bool newer = false;                           // a later version wrote it
};
ProgressReading ReadProgressText(std::string_view text);
// Damaged also when it cannot be read as a file or is another course's.
ProgressReading ReadProgressFile(const std::string& file, std::string_view courseRealPath);

struct LogReading {
  std::optional<practice::CourseLog> log = {};
  std::string damage = {};
  bool newer = false;
};
LogReading ReadLogText(std::string_view text);
LogReading ReadLogFile(const std::string& file, std::string_view courseRealPath);

// The names those files had beside the database: "course-<hash>.progress"
// and "course-<hash>.log".
std::string OldProgressFileName(std::string_view courseRealPath);
std::string OldLogFileName(std::string_view courseRealPath);

// A field of a line of those files: '%', blanks, line breaks and
// `alsoEscaped` were written as %XX.
std::optional<std::string> UnescapeField(std::string_view text);
// A line's fields, parted by single blanks.
std::vector<std::string_view> FieldsOf(std::string_view line);

}  // namespace corvanta::store
