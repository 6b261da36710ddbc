// corvanta-courseware-check: finds what a student would stumble on in a
// course, before it ships. No windows: it also runs on a build server.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "check/checker.h"
#include "check/report.h"
#include "core/command_line.h"
#include "core/messages.h"
#include "platform/paths.h"

namespace {

constexpr const char* kUsage =
    "Usage: corvanta-courseware-check [--json] [--strict] [COURSE]\n"
    "\n"
    "Checks a Corvanta Courseware course as the program reads it: the\n"
    "catalogue (data/lessons.ini), each lesson's pages and document, the\n"
    "fixed pages, and the files and media each page uses.\n"
    "\n"
    "COURSE is the course folder (the one that holds data/ and workbook/)\n"
    "or its data/lessons.ini; without it, the working directory.\n"
    "\n"
    "  --json     the findings as one JSON document\n"
    "  --strict   warnings count as errors\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "\n"
    "Exit status: 0 without errors, 1 with errors, 2 for a usage error or a\n"
    "course without a catalogue to read.\n";

// Colour goes only to a terminal. An empty NO_COLOR counts as unset, and a missing TERM does not
// forbid colour.
bool Colourful() {
  const char* noColor = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) == 1 && (noColor == nullptr || *noColor == '\0') &&
         (term == nullptr || std::string(term) != "dumb");
}

}  // namespace

// Arguments are taken left to right, and the first that settles the matter returns: --help before
// an unknown option gives status 0, after it the status is already 2.
int main(int argc, char** argv) {
  using namespace corvanta;
  bool json = false;
  bool strict = false;
  std::optional<std::string> course;
  // Cleared by --, after which even an argument such as --json is taken as the course.
  bool options = true;
  for (const std::string& arg : platform::ProgramArguments(argc, argv)) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      std::cout << kUsage;
      return 0;
    } else if (options && arg == "--version") {
      std::cout << "corvanta-courseware-check " << COURSEWARE_VERSION << "\n";
      return 0;
    } else if (options && arg == "--json") {
      json = true;
    } else if (options && arg == "--strict") {
      strict = true;
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      // A lone - is too short to get here and is taken as the course instead.
      std::cerr << "corvanta-courseware-check: unknown option " << arg << "\n\n" << kUsage;
      return 2;
    } else if (course) {
      std::cerr << "corvanta-courseware-check: one course at a time\n\n" << kUsage;
      return 2;
    } else {
      course = arg;
    }
  }
  // CheckCourse works in the working directory, so a named course has to become it first; without
  // one the directory stays as it is.
  if (course) {
    platform::RealFileSystem fs;
    CourseArgument where = ResolveCourseArgument(*course, fs);
    if (where.error.empty() && !platform::ChangeDirectory(where.folder)) {
      where.error = CourseMissingMessage(*course);
    }
    if (!where.error.empty()) {
      std::cerr << "corvanta-courseware-check: " << where.error << "\n";
      return 2;
    }
  }
  const check::CheckResult result = check::CheckCourse();
  std::cout << (json ? check::JsonReport(result) : check::TextReport(result, Colourful()))
            << std::flush;
  // Tested after the report is out, so that it is printed in this case too, and before the count,
  // which could only give 0 or 1.
  if (!result.readable) return 2;
  // With --strict, no errors and 3 warnings make 3 here and so status 1; without it they make 0.
  // Notes do not count either way.
  const int errors = result.Count(check::Severity::kError) +
                     (strict ? result.Count(check::Severity::kWarning) : 0);
  // The count is folded into 1 because an exit status keeps eight bits: 256 errors returned as
  // they are would read as success.
  return errors > 0 ? 1 : 0;
}
