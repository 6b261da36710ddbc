/*
 * Checks how course paths written the Windows way are resolved and found on a POSIX system.
 * LexicalExpand is tested as string work alone, against a working directory passed as text.
 * MemoryFileSystem and RealFileSystem add a search that ignores letter case and give a found file
 * its stored name. The tests on disk build a small course in a temporary folder and change into it
 * first, since their relative paths are meant from there.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "test_support.h"

namespace corvanta::platform {
namespace {

struct ExpandCase {
  const char* path;
  const char* expected;
  // GoogleTest finds this by argument-dependent lookup; without it a parameter would be printed as
  // the raw bytes of two pointers.
  friend void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.path; }
};

class LexicalExpandTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(LexicalExpandTest, ResolvesAgainstTheWorkingDirectory) {
  // The directory is only text here, so /course need not exist.
  EXPECT_EQ(LexicalExpand(GetParam().path, "/course"), GetParam().expected) << GetParam().path;
}

// Both slashes separate, runs of them collapse, and '..' cannot climb above the root. An empty
// path stays empty, while "." gives the directory itself. Cases are named by index because
// GoogleTest allows no slashes or dots in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, LexicalExpandTest,
    ::testing::Values(ExpandCase{"", ""},
                      ExpandCase{".\\data\\lesson01.htm", "/course/data/lesson01.htm"},
                      ExpandCase{"./data/welcome.htm", "/course/data/welcome.htm"},
                      ExpandCase{"data\\..\\data\\lesson01.htm", "/course/data/lesson01.htm"},
                      ExpandCase{"data\\\\x//y", "/course/data/x/y"},
                      ExpandCase{"..\\other\\a.htm", "/other/a.htm"},
                      ExpandCase{"..\\..\\..\\..\\a.htm", "/a.htm"},
                      ExpandCase{"/abs/./p/../q", "/abs/q"}, ExpandCase{"\\abs\\q", "/abs/q"},
                      ExpandCase{"/..", "/"}, ExpandCase{".", "/course"},
                      ExpandCase{"data\\", "/course/data"},
                      ExpandCase{"a b\\c#d%e.htm", "/course/a b/c#d%e.htm"}),
    [](const auto& tp) { return "case_" + std::to_string(tp.index); });

// A working directory as the system gives it is taken whole; any other is
// taken apart like the path.
TEST(LexicalExpandTest, WorkingDirectoriesOfEveryForm) {
  // Only a segment that is exactly "." or ".." is folded; .hidden is an ordinary name and stays.
  const struct {
    const char* dir;
    const char* expected;
  } cases[] = {
      {"/", "/data/x"},
      {"/c/", "/c/data/x"},
      {"/c/d", "/c/d/data/x"},
      {"/c/./d", "/c/d/data/x"},
      {"/c/../d", "/d/data/x"},
      {"//c//d", "/c/d/data/x"},
      {"/c/.hidden", "/c/.hidden/data/x"},
      {"/c\\d", "/c/d/data/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(LexicalExpand("data\\x", c.dir), c.expected) << c.dir;
}

TEST(LexicalExpandTest, KeepsLongPathsWhole) {
  // 600 characters are more than the 255 usual for one name on disk; the expansion must neither
  // cut nor refuse them.
  const std::string deep(600, 'd');
  EXPECT_EQ(LexicalExpand(deep + "\\x.htm", "/c"), "/c/" + deep + "/x.htm");
}

// The course in memory that the fuzz targets read: found as the real one.
TEST(MemoryFileSystemTest, FindsFilesAsTheRealFileSystemDoes) {
  MemoryFileSystem fs("/course", {"data/Lesson01.htm", "w.odt"});
  // A found file is expanded with its stored letter case, a missing one as it was written. The
  // folder x need not exist, because '..' is folded before the search, and "C:" is just a folder
  // name here.
  const struct {
    const char* path;
    bool exists;
    const char* expanded;
  } cases[] = {
      {"", false, ""},
      {".\\DATA\\lesson01.HTM", true, "/course/data/Lesson01.htm"},  // as named
      {"data/x/../Lesson01.htm", true, "/course/data/Lesson01.htm"},
      {"data", false, "/course/data"},  // a folder is no file
      {"..\\course\\w.odt", true, "/course/w.odt"},
      {"C:\\course\\w.odt", false, "/course/C:/course/w.odt"},
      {"missing.htm", false, "/course/missing.htm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fs.Exists(c.path), c.exists) << c.path;
    EXPECT_EQ(fs.Expand(c.path), c.expanded) << c.path;
  }
}

class RealFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    course_.Write("data/lesson01.htm");
    course_.Write("Workbook/Lesson01.DOC");
    course_.Write("data/\xC3\xA9tude.htm");  // étude
    course_.Write("both/a.htm", "lower");
    // These two names differ only in case, so the folder must be on a case-sensitive file system;
    // elsewhere the second write would replace the first.
    course_.Write("both/A.htm", "upper");
    course_.MakeDir("data/folder.htm");
  }
  // A member of the fixture, so each test gets a fresh course, which outlives the ScopedChdir in
  // the test's body.
  testing::TempDir course_;
};

TEST_F(RealFileSystemTest, ExistenceFollowsWindowsRules) {
  testing::ScopedChdir in(course_.path());
  RealFileSystem fs;
  // Case folding has to go beyond ASCII: \xC3\x89 and \xC3\xA9 are the two cases of one letter.
  const struct {
    const char* path;
    bool exists;
  } cases[] = {
      {".\\data\\lesson01.htm", true},
      {"data/lesson01.htm", true},
      {".\\Data\\LESSON01.HTM", true},  // authored on a case-blind file system
      {"workbook\\lesson01.doc", true},
      {"data\\\xC3\x89TUDE.htm", true},  // ÉTUDE
      {"data\\..\\data\\lesson01.htm", true},
      {"nothing\\..\\data\\lesson01.htm", true},  // '..' is lexical, as on Windows
      {"data\\folder.htm", false},                // a directory is not a file
      {"data", false},
      {"", false},
      {"data\\lesson02.htm", false},
      {"C:\\Course\\data\\lesson01.htm", false},
      {"data\\lesson01.htm\\x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.Exists(c.path), c.exists) << c.path;
  EXPECT_TRUE(fs.Exists(course_.str() + "/data/lesson01.htm"));
  // What a path names, found the same way.
  EXPECT_EQ(fs.Kind(".\\DATA\\Lesson01.htm"), EntryKind::kOther);
  // The same folder for which Exists answers false: Kind tells a folder from a missing entry.
  EXPECT_EQ(fs.Kind("Data\\FOLDER.htm"), EntryKind::kFolder);
  EXPECT_EQ(fs.Kind("data\\lesson02.htm"), EntryKind::kMissing);
  EXPECT_EQ(fs.Kind(""), EntryKind::kMissing);
}

TEST_F(RealFileSystemTest, ExpansionNamesFoundFilesAsOnDisk) {
  testing::ScopedChdir in(course_.path());
  RealFileSystem fs;
  const std::string root = course_.str();
  EXPECT_EQ(fs.Expand(".\\Data\\LESSON01.HTM"), root + "/data/lesson01.htm");
  EXPECT_EQ(fs.Expand("WORKBOOK\\lesson01.doc"), root + "/Workbook/Lesson01.DOC");
  // The folder is "data" on disk, yet "Data" stays: a path that leads to no file is not corrected
  // in part.
  EXPECT_EQ(fs.Expand("Data\\Missing.htm"), root + "/Data/Missing.htm");  // untested, lexical
  EXPECT_EQ(fs.Expand(""), "");
  // An exact match wins over one that differs only in case.
  EXPECT_EQ(fs.Expand("both\\A.htm"), root + "/both/A.htm");
  EXPECT_EQ(fs.Expand("both\\a.htm"), root + "/both/a.htm");
  // Neither name matches exactly; 'A' (0x41) sorts before 'a' (0x61), so the answer does not hang
  // on the order in which the directory is listed.
  EXPECT_EQ(fs.Expand("BOTH\\a.HTM"), root + "/both/A.htm");  // the smallest name otherwise
}

TEST_F(RealFileSystemTest, FollowsTheWorkingDirectoryOfItsCreation) {
  testing::ScopedChdir in(course_.path() / "data");
  EXPECT_TRUE(PathExists("lesson01.htm"));
  // From inside data this would mean data/data, which does not exist.
  EXPECT_FALSE(PathExists(".\\data\\lesson01.htm"));
  EXPECT_EQ(ExpandPath("..\\workbook\\lesson01.doc"), course_.str() + "/Workbook/Lesson01.DOC");
}

}  // namespace
}  // namespace corvanta::platform
