/*
 * These tests pin down how the courseware program reads its arguments, in three stages. Argument
 * lists are first parsed into an action, an ask flag, an optional course and an error text. A
 * course argument is then resolved against real files in a temporary directory to an absolute
 * folder or an error. Last, the exact text printed for a usage error is compared.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "test_support.h"

namespace corvanta {
namespace {

using Action = CommandLine::Action;

// Position matters in some rows: after "--", "--ask" is taken as the course and ask stays false,
// while "--help" or "--keys" followed by "--bogus" keeps its action with an empty error.
TEST(CommandLineTest, OptionsAndTheCourse) {
  const struct {
    std::vector<std::string> args;
    Action action;
    bool ask;
    std::optional<std::string> course;
    // Rows that stop after course get the empty string, so they also assert that no error was set.
    const char* error = "";  // the reason a usage error gives
  } cases[] = {
      {{}, Action::kRun, false, std::nullopt},
      {{"course"}, Action::kRun, false, "course"},
      {{"--ask"}, Action::kRun, true, std::nullopt},
      {{"--ask", "My Course"}, Action::kRun, true, "My Course"},
      {{"My Course", "--ask"}, Action::kRun, true, "My Course"},
      {{"--", "--ask"}, Action::kRun, false, "--ask"},  // a folder of that name
      {{"-"}, Action::kRun, false, "-"},
      {{"--help", "--bogus"}, Action::kHelp, false, std::nullopt},
      {{"-h"}, Action::kHelp, false, std::nullopt},
      {{"--version"}, Action::kVersion, false, std::nullopt},
      {{"--bogus"}, Action::kUsageError, false, std::nullopt, "unknown option --bogus"},
      {{"-x", "course"}, Action::kUsageError, false, std::nullopt, "unknown option -x"},
      {{"one", "two"}, Action::kUsageError, false, "one", "more than one course: one and two"},
      {{"--json"}, Action::kUsageError, false, std::nullopt, "--json goes with --log or --plan"},
      {{"--notes", "--json"},
       Action::kUsageError,
       false,
       std::nullopt,
       "--json goes with --log or --plan"},
      {{"--plan"}, Action::kPlan, false, std::nullopt},
      {{"--keys"}, Action::kKeys, false, std::nullopt},
      {{"--keys", "--bogus"}, Action::kKeys, false, std::nullopt},
      {{"--plan", "--json", "course"}, Action::kPlan, false, std::nullopt},
      {{"--json", "--plan"}, Action::kPlan, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    // Added to each failure message, since all rows share the same expectations and the line
    // number alone would not tell them apart.
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.action, c.action) << shown;
    // Outside kRun the ask and course columns are not compared, so "one" in the two-course row has
    // no effect on the result.
    if (c.action == Action::kRun) {
      EXPECT_EQ(line.ask, c.ask) << shown;
      EXPECT_EQ(line.course, c.course) << shown;
    }
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

TEST(CommandLineTest, ACourseIsAFolderOrItsCatalogue) {
  testing::TempDir dir;
  dir.Write("Course/data/lessons.ini", "[lessons]\ncount=0\n");
  // An existing file that is no catalogue; the next has the catalogue's name but no data folder
  // above it.
  dir.Write("notes.txt");
  dir.Write("other/lessons.ini");
  // Relative arguments such as "Course" resolve against the working directory, so this must
  // precede the loop.
  testing::ScopedChdir in(dir.path());
  platform::RealFileSystem fs;
  const std::string course = dir.str() + "/Course";
  const struct {
    const char* arg;
    std::string folder;
    std::string error;
  } cases[] = {
      {"Course", course, ""},
      {"./Course/", course, ""},
      {"course", course, ""},  // letter case as on disk or not
      {"Course/data/lessons.ini", course, ""},
      {"COURSE\\DATA\\LESSONS.INI", course, ""},
      {"other", dir.str() + "/other", ""},  // a folder; its catalogue is the program's business
      {"missing", "", "The course folder \"missing\" does not exist."},
      {"notes.txt", "",
       "\"notes.txt\" is neither a course folder nor a course's data/lessons.ini file."},
      {"other/lessons.ini", "",
       "\"other/lessons.ini\" is neither a course folder nor a course's data/lessons.ini file."},
  };
  for (const auto& c : cases) {
    const CourseArgument found = ResolveCourseArgument(c.arg, fs);
    EXPECT_EQ(found.error, c.error) << c.arg;
    // An empty folder marks a row where resolving must fail.
    if (c.folder.empty()) {
      EXPECT_EQ(found.folder, "") << c.arg;
    } else {
      // The same folder, however the platform spells it.
      EXPECT_TRUE(std::filesystem::path(found.folder).is_absolute()) << found.folder;
      // Compares file identity, not text, and throws if either path does not exist.
      EXPECT_TRUE(std::filesystem::equivalent(found.folder, c.folder)) << c.arg;
    }
  }
  // A catalogue with count=0 is enough here, whereas "other", which resolved without error above,
  // is refused because it lacks data/lessons.ini.
  EXPECT_EQ(WhyNoCourse(course), std::nullopt);
  EXPECT_NE(WhyNoCourse(dir.str() + "/other"), std::nullopt);
}

// A usage error prints three lines, not the whole help.
TEST(CommandLineTest, AUsageErrorSaysWhyAndWhereToReadOn) {
  EXPECT_EQ(UsageErrorText("unknown option --bogus"),
            "corvanta-courseware: unknown option --bogus\n"
            "Usage: corvanta-courseware [OPTIONS] [COURSE]\n"
            "Try 'corvanta-courseware --help' for more.\n");
}

}  // namespace
}  // namespace corvanta
