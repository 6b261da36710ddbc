/*
 * Turns the program's arguments into a request, makes the texts for help, version and usage
 * errors, and finds the course folder that an argument means. ParseCommandLine looks at the words
 * alone, while ResolveCourseArgument and WhyNoCourse ask the file system. What is wrong with the
 * input comes back as text for the user.
 */
#include "core/command_line.h"

#include "core/catalogue.h"
#include "core/messages.h"
#include "platform/paths.h"
#include "wincompat/text.h"

namespace corvanta {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool optionsEnd = false;
  for (const std::string& arg : args) {
    if (!optionsEnd && arg == "--") {
      // From here on an argument is taken as the course, so a folder whose name begins with a dash
      // can be given.
      optionsEnd = true;
    } else if (!optionsEnd && (arg == "--help" || arg == "-h")) {
      // Help, version and keys end the reading, so nothing after them is checked. The other
      // actions read on and the last one wins: "--notes --log" asks for the log.
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (!optionsEnd && arg == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (!optionsEnd && arg == "--ask") {
      line.ask = true;
    } else if (!optionsEnd && arg == "--no-progress") {
      line.keepProgress = false;
    } else if (!optionsEnd && arg == "--notes") {
      line.action = CommandLine::Action::kNotes;
    } else if (!optionsEnd && arg == "--log") {
      line.action = CommandLine::Action::kLog;
    } else if (!optionsEnd && arg == "--keys") {
      line.action = CommandLine::Action::kKeys;
      return line;
    } else if (!optionsEnd && arg == "--plan") {
      line.action = CommandLine::Action::kPlan;
    } else if (!optionsEnd && arg == "--json") {
      line.json = true;
    } else if (!optionsEnd && arg.size() > 1 && arg.front() == '-') {
      // A lone "-" does not come here; it is taken as the course.
      line.action = CommandLine::Action::kUsageError;
      line.error = "unknown option " + arg;
      return line;
    } else if (line.course) {
      line.action = CommandLine::Action::kUsageError;
      line.error = "more than one course: " + *line.course + " and " + arg;
      return line;
    } else {
      line.course = arg;
    }
  }
  // Tested after the loop, so "--json --log" and "--log --json" mean the same.
  if (line.json && line.action != CommandLine::Action::kLog &&
      line.action != CommandLine::Action::kPlan) {
    line.action = CommandLine::Action::kUsageError;
    line.error = "--json goes with --log or --plan";
  }
  return line;
}

std::string UsageText() { return std::string(kUsageText); }

std::string UsageErrorText(std::string_view error) {
  const std::string_view usage = kUsageText.substr(0, kUsageText.find('\n'));
  return "corvanta-courseware: " + std::string(error) + "\n" + std::string(usage) +
         "\nTry 'corvanta-courseware --help' for more.\n";
}

std::string VersionText() {
  return std::string(kApplicationTitle) + " " + COURSEWARE_VERSION + "\n";
}

CourseArgument ResolveCourseArgument(std::string_view course, platform::FileSystem& fs) {
  std::string path = fs.Expand(course);
  // Roots keep their separator: the loop stops at "/" and at "C:\", since "C:" alone is another
  // place.
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') &&
         path[path.size() - 2] != ':') {
    path.pop_back();  // "Course/" is the folder "Course"
  }
  switch (platform::KindOf(path)) {
    case platform::EntryKind::kFolder:
      return {path, {}};
    case platform::EntryKind::kMissing:
      return {{}, CourseMissingMessage(course)};
    case platform::EntryKind::kOther:
      break;
  }
  // The catalogue itself: <course>/data/lessons.ini.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string dataFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::size_t slash2 = dataFolder.find_last_of("/\\");
  // In /c/data/lessons.ini, slash cuts off the file and slash2 the folder data, which leaves /c.
  // If slash2 was found, slash was too, so both substr calls are in range.
  if (slash2 != std::string::npos &&
      wincompat::FoldCase(std::string_view(path).substr(slash + 1)) == "lessons.ini" &&
      wincompat::FoldCase(std::string_view(dataFolder).substr(slash2 + 1)) == "data") {
    std::string folder = dataFolder.substr(0, slash2);
    // For /data/lessons.ini nothing is left before data, and the folder is the root, "/".
    return {folder.empty() ? std::string(1, path[0]) : folder, {}};
  }
  return {{}, NotACourseMessage(course)};
}

std::optional<std::string> WhyNoCourse(const std::string& folder) {
  platform::RealFileSystem fs;
  // The joined path has both kinds of separator, so this relies on Exists taking either.
  if (fs.Exists(folder + "/" + std::string(kCataloguePath))) return std::nullopt;
  return std::string(kFolderHoldsNoCourseMessage);
}

}  // namespace corvanta
