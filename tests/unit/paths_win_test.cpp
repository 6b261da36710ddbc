// The path rules on Windows, where the system's own functions answer: its
// path expansion and its case-blind file system.
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "test_support.h"

namespace corvanta::platform {
namespace {

TEST(WindowsPathsTest, ExpansionIsTheSystemsOwn) {
  testing::TempDir course;
  // Declared after the folder and so destroyed before it: Windows does not remove a folder that is
  // still a process's working directory.
  testing::ScopedChdir in(course.path());
  RealFileSystem fs;
  const std::string root = course.str();
  // The results are built on the temporary folder's own path. None of these files is created, so
  // expansion must work without finding anything and must leave the letter case alone.
  const struct {
    const char* path;
    std::string expected;
  } cases[] = {
      {"", ""},
      {".\\data\\lesson01.htm", root + "\\data\\lesson01.htm"},
      {"./data/welcome.htm", root + "\\data\\welcome.htm"},
      {"data\\..\\data\\lesson01.htm", root + "\\data\\lesson01.htm"},
      {"Data\\Missing.htm", root + "\\Data\\Missing.htm"},  // as written, untested
      {"C:\\Course\\x.htm", "C:\\Course\\x.htm"},
      {"\\\\server\\share\\x.htm", "\\\\server\\share\\x.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.Expand(c.path), c.expected) << c.path;
  // 300 characters are more than the classic MAX_PATH of 260, so a fixed buffer of that size would
  // not hold the result.
  const std::string deep(300, 'd');
  EXPECT_EQ(fs.Expand(deep + "\\x.htm"), root + "\\" + deep + "\\x.htm") << "long paths whole";
}

// Against the folder given, whatever the process's working directory is.
TEST(WindowsPathsTest, LexicalExpansionTakesTheFolderGiven) {
  testing::TempDir elsewhere;
  // The process stands in another folder on purpose: a result that used it would show the
  // temporary path instead of D:\Course.
  testing::ScopedChdir in(elsewhere.path());
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"data\\..\\x.htm", "D:\\Course\\x.htm"},
      {"./data/x.htm", "D:\\Course\\data\\x.htm"},
      {"\\x.htm", "D:\\x.htm"},
      {"C:\\Other\\x.htm", "C:\\Other\\x.htm"},
      {"\\\\server\\share\\x.htm", "\\\\server\\share\\x.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(LexicalExpand(c.path, "D:\\Course"), c.expected) << c.path;
}

TEST(WindowsPathsTest, ExistenceIgnoresLetterCaseAndFolders) {
  testing::TempDir course;
  course.Write("data/lesson01.htm");
  course.MakeDir("data/folder.htm");
  testing::ScopedChdir in(course.path());
  RealFileSystem fs;
  // The folder "nothing" is never made, so '..' has to be folded before the disk is asked.
  const struct {
    const char* path;
    bool exists;
  } cases[] = {
      {".\\data\\lesson01.htm", true},
      {"data/lesson01.htm", true},
      {".\\Data\\LESSON01.HTM", true},
      {"nothing\\..\\data\\lesson01.htm", true},
      {"data\\folder.htm", false},
      {"data", false},
      {"", false},
      {"data\\lesson02.htm", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.Exists(c.path), c.exists) << c.path;
  // KindOf gets whole paths here, while fs.Kind below gets relative ones; the two must agree on
  // the same entries.
  EXPECT_EQ(KindOf(course.str() + "\\data"), EntryKind::kFolder);
  EXPECT_EQ(KindOf(course.str() + "\\DATA\\LESSON01.HTM"), EntryKind::kOther);
  EXPECT_EQ(KindOf(course.str() + "\\nothing"), EntryKind::kMissing);
  EXPECT_EQ(fs.Kind("Data\\FOLDER.htm"), EntryKind::kFolder);
  EXPECT_EQ(fs.Kind(".\\DATA\\Lesson01.htm"), EntryKind::kOther);
  EXPECT_EQ(fs.Kind(""), EntryKind::kMissing);
}

}  // namespace
}  // namespace corvanta::platform
