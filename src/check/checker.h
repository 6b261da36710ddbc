#pragma once

#include <map>
#include <string>
#include <vector>

#include "check/kinds.h"
#include "platform/paths.h"

namespace corvanta::check {

// One thing a student would stumble on, or that a publisher should know.
struct Finding {
  Severity severity = Severity::kNote;
  std::string kind;     // the kind's stable name: "path-missing", "key-misspelt", ...
  int lesson = 0;       // the lesson's number; 0 for the course as a whole
  std::string section;  // the catalogue section, when the finding has one
  std::string key;      // the catalogue key, when the finding has one
  std::string path;     // the path or page concerned, as written
  int line = 0;         // the catalogue line, when the finding has one
  std::string message;
};

struct CheckResult {
  std::string course;  // the course folder, absolute
  // False when there is no catalogue to read at all.
  bool readable = true;
  std::string encoding;               // "UTF-8", "UTF-8 with byte-order mark", ...
  int lessons = 0;                    // rows the program lists
  int pages = 0;                      // HTML pages read
  std::map<int, std::string> titles;  // of the lessons with findings
  std::vector<Finding> findings;      // by lesson, then as found

  int Count(Severity severity) const;
};

// Checks the course in the working directory by the rules the program
// itself applies: the same catalogue reader, the same path rules, the same
// fallback pages.
CheckResult CheckCourse();
// The same for a course's files as `files` has them (a course in memory).
CheckResult CheckCourse(platform::CourseFiles& files);

}  // namespace corvanta::check
