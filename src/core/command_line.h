#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta {

namespace platform {
class FileSystem;
}

// What the command line asks for: corvanta-courseware [OPTIONS] [COURSE].
struct CommandLine {
  // kNotes: print the course's notes as Markdown (--notes) and end; kLog:
  // its practice log (--log, with --json for tools) and end; kPlan: the
  // plan for today (--plan, with --json too).
  // kKeys: the keys in force (the key table with the keys file applied).
  enum class Action { kRun, kHelp, kVersion, kUsageError, kNotes, kLog, kPlan, kKeys };
  Action action = Action::kRun;
  // With no COURSE and no course in the working directory, ask for one.
  bool ask = false;
  // --no-progress: no progress is read or written (a shared computer).
  bool keepProgress = true;
  // --json, with --log or --plan.
  bool json = false;
  std::optional<std::string> course;
  // For kUsageError: what was wrong, for the line before the usage.
  std::string error;
};

// `args` without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();
// What a usage error prints: the reason, the usage line and where to read
// on, a line each.
std::string UsageErrorText(std::string_view error);
// The text of --version.
std::string VersionText();

// Where a COURSE argument puts the program: its course folder, or why it is
// no course. COURSE is the folder that holds data/ and workbook/, or the
// path of its data/lessons.ini (letter case as on disk or not). A folder is
// taken as it is: whether it holds a catalogue is the program's own
// business, as in any working directory.
struct CourseArgument {
  std::string folder;  // absolute; "" when `error` says why not
  std::string error;
};
CourseArgument ResolveCourseArgument(std::string_view course, platform::FileSystem& fs);

// Whether `folder` holds a course (a catalogue in data/lessons.ini); the
// reason when it does not, for the student who picked it.
std::optional<std::string> WhyNoCourse(const std::string& folder);

}  // namespace corvanta
