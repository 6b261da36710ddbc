/*
 * Checks how a course's catalogue, data/lessons.ini, becomes the list of lessons, and how the
 * table that holds them behaves. The loader's tests change into a course folder, call
 * LoadCatalogue and compare its rows with ones written relative to that folder. The loader looks
 * in the current directory, so the change of folder has to come before the call and last until the
 * rows are read. The last tests leave the disk alone and drive LessonTable itself: filled by
 * push_back, or given a reader that it calls for a lesson when asked, from one thread and then
 * from two.
 */
#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "test_support.h"
#include "wincompat/ini.h"

namespace corvanta {
namespace {

using testing::ScopedChdir;
using testing::TempDir;

// A row as the tests write it: paths relative to the course folder, '@' for
// "the course folder", so expectations read like the catalogue does.
struct Row {
  std::string caption;
  std::string video;
  std::string page;
  std::string document;
  bool fallbackVideo;
};

std::vector<LessonEntry> Expected(const std::string& root, const std::vector<Row>& rows) {
  std::vector<LessonEntry> out;
  for (const Row& r : rows) {
    auto abs = [&](const std::string& rel) {
      // An empty path has to stay empty, since it means the lesson has none; joined to the root it
      // would name the course folder.
      return rel.empty() ? rel : testing::Native(root + "/" + rel);
    };
    // The workbook's fallback page stands for a lesson without one of its own.
    out.push_back({r.caption, abs(r.video), abs(r.page), abs(r.document), r.fallbackVideo,
                   r.page == "workbook/nopage.htm"});
  }
  return out;
}

// Rows() is read before the ScopedChdir ends, so relative paths still resolve against the course.
// A missing catalogue fails the test and gives an empty list, while a catalogue without lessons
// gives the empty list alone.
std::vector<LessonEntry> LoadIn(const TempDir& course) {
  ScopedChdir in(course.path());
  auto rows = LoadCatalogue();
  EXPECT_TRUE(rows.has_value());
  return rows ? rows->Rows() : std::vector<LessonEntry>{};
}

// What a lesson gets when its section gives nothing usable: no title, the two fallback pages, no
// document and the fallback flag set. The fallback paths are given whether or not the files exist.
const Row kDefaults{"", "data/buy.htm", "workbook/nopage.htm", "", true};

TEST(CatalogueTest, WorkedExample) {
  const std::string root = COURSEWARE_FIXTURES "/worked-example";
  ScopedChdir in(root);
  const auto rows = LoadCatalogue();
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(
      rows->Rows(),
      Expected(root, {
                         {"Tuning Up", "data/lesson01.htm", "workbook/lesson01.htm",
                          "workbook/lesson01.doc", false},
                         {"Open Chords", "data/buy.htm", "workbook/lesson02.htm",
                          "workbook/lesson02.doc", true},
                         {"Strumming", "data/lesson03.htm", "workbook/lesson03.htm", "", false},
                     }));
}

TEST(CatalogueTest, SampleCourse) {
  const std::string root = COURSEWARE_SAMPLE_COURSE;
  ScopedChdir in(root);
  const auto rows = LoadCatalogue();
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(
      rows->Rows(),
      Expected(
          root,
          {
              {"Tuning Up", "data/lesson01.htm", "workbook/lesson01.htm", "workbook/lesson01.odt",
               false},
              {"Open Chords", "data/lesson02.htm", "workbook/lesson02.htm", "workbook/lesson02.odt",
               false},
              {"Strumming", "data/buy.htm", "workbook/lesson03.htm", "workbook/lesson03.odt", true},
              {"Your First Song", "data/lesson04.htm", "workbook/lesson04.htm", "", false},
              {"Fingerpicking \xC3\x89tude", "data/lesson05.htm", "workbook/lesson05.htm",
               "workbook/lesson05.odt", false},
          }));
}

// No value at all is the answer for a missing catalogue, as distinct from a table of no rows,
// which an empty file gives.
TEST(CatalogueTest, MissingCatalogueIsToldApart) {
  TempDir course;
  {
    ScopedChdir in(course.path());
    EXPECT_FALSE(LoadCatalogue().has_value());
  }
  course.MakeDir("data/lessons.ini");  // a folder of that name is no catalogue
  {
    ScopedChdir in(course.path());
    EXPECT_FALSE(LoadCatalogue().has_value());
  }
}

TEST(CatalogueTest, ACatalogueFarLargerThanAnyCourseReadsAsUnreadable) {
  TempDir course;
  const std::string lessons = "[lessons]\ncount=1\n[l1]\ntitle=One\n";
  // The semicolons make one long comment line and bring the file to exactly kMaxCatalogueBytes:
  // the length of the lessons' text plus the limit less that length.
  course.Write("data/lessons.ini", lessons + std::string(kMaxCatalogueBytes - lessons.size(), ';'));
  EXPECT_EQ(LoadIn(course).size(), 1u) << "at the limit the file is read";
  { std::ofstream(course.path() / "data/lessons.ini", std::ios::app) << ';'; }
  // One more byte, written out because the stream closes at the end of its block, crosses the
  // limit. LoadIn still expects a value, so too large a file is an empty table and not a missing
  // catalogue.
  EXPECT_EQ(LoadIn(course).size(), 0u) << "past it, no lessons and no message";
}

struct CountRowsCase {
  const char* name;
  std::string ini;
  std::size_t rows;
  friend void PrintTo(const CountRowsCase& c, std::ostream* os) { *os << c.name; }
};

class CatalogueCountTest : public ::testing::TestWithParam<CountRowsCase> {};

TEST_P(CatalogueCountTest, GivesOneRowPerCountedLesson) {
  TempDir course;
  course.Write("data/lessons.ini", GetParam().ini);
  EXPECT_EQ(LoadIn(course).size(), GetParam().rows);
}

// A count is read as a whole or not at all: 10abc gives 0, not 10. Hexadecimal may start with 0x,
// 0X, $ or x, so $A is 10, and $FFFFFFFF is -1 in 32 bits, which gives no rows, as -3 does. The
// largest count here, 2147483647, is held to 100000 rows.
INSTANTIATE_TEST_SUITE_P(
    Counts, CatalogueCountTest,
    ::testing::Values(CountRowsCase{"empty_file", "", 0},
                      CountRowsCase{"no_lessons_section", "[l1]\ntitle=a", 0},
                      CountRowsCase{"no_count_key", "[lessons]\n", 0},
                      CountRowsCase{"empty_count", "[lessons]\ncount=", 0},
                      CountRowsCase{"zero", "[lessons]\ncount=0", 0},
                      CountRowsCase{"negative", "[lessons]\ncount=-3", 0},
                      CountRowsCase{"letters", "[lessons]\ncount=abc", 0},
                      CountRowsCase{"trailing_letters", "[lessons]\ncount=10abc", 0},
                      CountRowsCase{"hex_0x", "[lessons]\ncount=0x0A", 10},
                      CountRowsCase{"hex_0X", "[lessons]\ncount=0X0a", 10},
                      CountRowsCase{"hex_dollar", "[lessons]\ncount=$A", 10},
                      CountRowsCase{"hex_x", "[lessons]\ncount=xA", 10},
                      CountRowsCase{"decimal", "[LESSONS]\nCount=10", 10},
                      CountRowsCase{"minus_one", "[lessons]\ncount=$FFFFFFFF", 0},
                      CountRowsCase{"quoted", "[lessons]\ncount=\"4\"", 4},
                      CountRowsCase{"capped", "[lessons]\ncount=2147483647", 100000}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(CatalogueTest, CountedLessonsWithoutSectionsGetTheDefaults) {
  TempDir course;
  course.Write("data/lessons.ini",
               "[lessons]\ncount=5\n[l1]\ntitle=One\n[l3]\ntitle=Three\n[l4]\ntitle=Four\n");
  const auto rows = LoadIn(course);
  ASSERT_EQ(rows.size(), 5u);
  // Lessons 2 and 5 are counted but have no section, so they stay pure defaults; the other three
  // differ from them in the caption alone.
  Row one = kDefaults, three = kDefaults, four = kDefaults;
  one.caption = "One", three.caption = "Three", four.caption = "Four";
  EXPECT_EQ(rows, Expected(course.str(), {one, kDefaults, three, four, kDefaults}));
}

TEST(CatalogueTest, SectionsBeyondCountAreIgnored) {
  TempDir course;
  std::string ini = "[lessons]\ncount=2\n";
  for (int n = 1; n <= 5; ++n)
    ini += "[l" + std::to_string(n) + "]\ntitle=T" + std::to_string(n) + "\n";
  course.Write("data/lessons.ini", ini);
  const auto rows = LoadIn(course);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].title, "T2");
}

TEST(CatalogueTest, SectionNamesAreDecimalWithoutLeadingZeros) {
  TempDir course;
  course.Write("data/lessons.ini",
               "[lessons]\ncount=11\n[l01]\ntitle=zero-padded\n[L11]\ntitle=Eleven\n");
  const auto rows = LoadIn(course);
  ASSERT_EQ(rows.size(), 11u);
  // [l01] isn't lesson 1, so row 0 has no title; [L11] is lesson 11 in spite of its capital and
  // lands at index 10.
  EXPECT_EQ(rows[0].title, "");
  EXPECT_EQ(rows[10].title, "Eleven");
}

struct LessonCase {
  const char* name;
  std::string section;             // the body of [l1]
  // The files decide the result as much as the section does: a path that names no existing file
  // falls back to the default.
  std::vector<std::string> files;  // existing files besides the catalogue
  Row row;
  friend void PrintTo(const LessonCase& c, std::ostream* os) { *os << c.name; }
};

class CatalogueLessonTest : public ::testing::TestWithParam<LessonCase> {};

TEST_P(CatalogueLessonTest, ResolvesTheLessonsPaths) {
  TempDir course;
  course.Write("data/lessons.ini", "[lessons]\r\ncount=1\r\n[l1]\r\n" + GetParam().section);
  for (const auto& f : GetParam().files) course.Write(f);
  course.MakeDir("data/dir.htm");
  EXPECT_EQ(LoadIn(course), Expected(course.str(), {GetParam().row}));
}

const std::vector<std::string> kLessonFiles = {"data/v.htm", "workbook/h.htm", "workbook/w.odt"};

// The video fallback is known by its spelling and not by the file it leads to: .\data\buy.htm sets
// the flag whether the file exists or not, while data\buy.htm gives the same path with the flag
// clear, as a page of the lesson's own. Backslashes and slashes both separate folders, blanks and
// quotes round a value are dropped, and a drive letter or a directory leaves the default.
INSTANTIATE_TEST_SUITE_P(
    Lessons, CatalogueLessonTest,
    ::testing::Values(
        LessonCase{"all_present",
                   "title=T\r\nvsource=.\\data\\v.htm\r\nhsource=workbook/"
                   "h.htm\r\nwsource=.\\workbook\\w.odt",
                   kLessonFiles,
                   {"T", "data/v.htm", "workbook/h.htm", "workbook/w.odt", false}},
        LessonCase{"empty_section", "", kLessonFiles, kDefaults},
        LessonCase{"empty_title_keeps_icon",
                   "title=\r\nvsource=data\\v.htm",
                   kLessonFiles,
                   {"", "data/v.htm", "workbook/nopage.htm", "", false}},
        LessonCase{"fallback_named_literally_is_grey",
                   "vsource=.\\data\\buy.htm",
                   {"data/buy.htm"},
                   {"", "data/buy.htm", "workbook/nopage.htm", "", true}},
        LessonCase{"fallback_named_literally_missing_is_grey",
                   "vsource=.\\data\\buy.htm",
                   {},
                   {"", "data/buy.htm", "workbook/nopage.htm", "", true}},
        LessonCase{"fallback_named_otherwise_is_violet",
                   "vsource=data\\buy.htm",
                   {"data/buy.htm"},
                   {"", "data/buy.htm", "workbook/nopage.htm", "", false}},
        LessonCase{"video_names_a_directory", "vsource=data\\dir.htm", kLessonFiles, kDefaults},
        LessonCase{"document_names_a_directory", "wsource=data\\dir.htm", kLessonFiles, kDefaults},
        LessonCase{"dot_dot_resolved",
                   "vsource=data\\..\\data\\v.htm\r\nhsource=.\\workbook\\..\\workbook\\h.htm",
                   kLessonFiles,
                   {"", "data/v.htm", "workbook/h.htm", "", false}},
        LessonCase{"drive_letter_names_nothing", "vsource=C:\\Course\\data\\v.htm", kLessonFiles,
                   kDefaults},
        LessonCase{"blank_and_quoted_values",
                   "  vsource = \"data\\v.htm\" \r\nhsource='workbook\\h.htm'",
                   kLessonFiles,
                   {"", "data/v.htm", "workbook/h.htm", "", false}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(CatalogueTest, AbsolutePathsAndDuplicateTitles) {
  TempDir course, elsewhere;
  elsewhere.Write("v.htm");
  course.Write("data/lessons.ini", "[lessons]\ncount=2\n[l1]\ntitle=Same\nvsource=" +
                                       elsewhere.str() + "/v.htm\n[l2]\ntitle=Same\n");
  const auto rows = LoadIn(course);
  ASSERT_EQ(rows.size(), 2u);
  // A path that is absolute already is kept and not joined to the course folder; the file stands
  // in another folder to show it.
  EXPECT_EQ(rows[0].videoPage, testing::Native(elsewhere.str() + "/v.htm"));
  EXPECT_FALSE(rows[0].fallbackVideo);
  EXPECT_EQ(rows[1].title, "Same");
  EXPECT_TRUE(rows[1].fallbackVideo);
}

TEST(CatalogueTest, LongTitleIsCutTo2047Characters) {
  TempDir course;
  course.Write("data/lessons.ini", "[lessons]\ncount=1\n[l1]\ntitle=" + std::string(5000, 'T'));
  EXPECT_EQ(LoadIn(course).at(0).title, std::string(2047, 'T'));
}

TEST(CatalogueTest, AccentedTitlesFromAWindowsAuthoredCatalogue) {
  TempDir course;
  course.Write("data/lessons.ini",
               "[lessons]\r\ncount=1\r\n[l1]\r\ntitle=\xC9tude \x96 Barr\xE9\r\n");
  // The catalogue's bytes are Windows-1252 and the titles UTF-8: C9 becomes C3 89, 96 becomes the
  // three bytes E2 80 93, and E9 becomes C3 A9.
  EXPECT_EQ(LoadIn(course).at(0).title, "\xC3\x89tude \xE2\x80\x93 Barr\xC3\xA9");
}

// Texts equal to the previous lesson's are kept once; everything else as it
// comes, so a table must give back exactly what it was given.
TEST(LessonTableTest, GivesBackEveryLessonAsItWasAdded) {
  // Neighbours are chosen to catch a bad comparison with the lesson before: equal texts, a text
  // longer by one character (/c/v.htm2), one that is only the front of another (/c/h), and empty
  // texts between full ones.
  const std::vector<LessonEntry> lessons = {
      {"", "", "", "", false},
      {"A", "/c/v.htm", "/c/h.htm", "", true},
      {"A", "/c/v.htm", "/c/h.htm", "/c/w.odt", false},
      {"", "/c/v.htm", "/c/x.htm", "", true},
      {"A", "/c/v.htm2", "/c/h.htm", "", false},
      {"A", "/c/v.htm", "/c/h", "/c/w.odt", true},
  };
  LessonTable table;
  for (const LessonEntry& lesson : lessons) table.push_back(lesson);
  ASSERT_EQ(table.size(), lessons.size());
  EXPECT_EQ(table.Rows(), lessons);
  EXPECT_EQ(table[2], lessons[2]);
  EXPECT_THROW(table.at(lessons.size()), std::out_of_range);
}

// A table made from a reader reads each lesson once, when first asked
// for, in whatever order the list asks.
TEST(LessonTableTest, ReadsEachLessonOnceWhenFirstAskedFor) {
  const std::vector<LessonEntry> lessons = {
      {"A", "/c/buy.htm", "/c/nopage.htm", "", true},
      {"B", "/c/buy.htm", "/c/nopage.htm", "", true},
      {"B", "/c/v.htm", "/c/h.htm", "/c/w.odt", false},
      {"", "/c/buy.htm", "/c/nopage.htm", "", true},
  };
  std::vector<int> reads(lessons.size(), 0);
  const LessonTable table(lessons.size(), [&](std::size_t row) {
    ++reads.at(row);
    return lessons.at(row);
  });
  EXPECT_EQ(table.size(), lessons.size());
  EXPECT_EQ(reads, (std::vector<int>{0, 0, 0, 0})) << "nothing read before it is asked for";
  // Rows 2 and 0 are asked for twice and the order jumps about. With Rows() after it, a table that
  // didn't keep what it read would count more than one read.
  for (const std::size_t row : {2u, 0u, 2u, 3u, 1u, 0u}) EXPECT_EQ(table[row], lessons[row]) << row;
  EXPECT_EQ(table.Rows(), lessons);
  EXPECT_EQ(reads, (std::vector<int>{1, 1, 1, 1}));
}

// The loader's thread reads every lesson while the window asks for the ones
// it draws: each lesson is still read once, and each is what it was.
TEST(LessonTableTest, CompletionReadsEveryLessonOnceBesideTheReaders) {
  constexpr std::size_t kLessons = 2000;
  // Atomic because the reader runs on the loader's thread and on this one; the vector starts the
  // counts at 0.
  std::vector<std::atomic<int>> reads(kLessons);
  LessonTable table(kLessons, [&](std::size_t row) {
    ++reads.at(row);
    return LessonEntry{"Lesson " + std::to_string(row), "/c/v" + std::to_string(row % 7),
                       "/c/h.htm", row % 2 ? "" : "/c/w.odt", row % 3 == 0};
  });
  EXPECT_FALSE(table.Complete());
  // Completion() gives work that takes a stop token, and jthread passes its own. Declared after
  // the counts and the table, the thread is stopped and joined before they go if the test leaves
  // early.
  std::jthread loader(table.Completion());
  for (std::size_t row = kLessons; row-- > 0;) {
    EXPECT_EQ(table[row].title, "Lesson " + std::to_string(row));
  }
  // The join has to come before the check, as until then the loader may still be at work and
  // Complete() may be false.
  loader.join();
  EXPECT_TRUE(table.Complete());
  for (std::size_t row = 0; row < kLessons; ++row) {
    ASSERT_EQ(reads[row], 1) << row;
    EXPECT_EQ(table[row].videoPage, "/c/v" + std::to_string(row % 7));
    EXPECT_EQ(table[row].fallbackVideo, row % 3 == 0);
  }
  // The work holds what it reads into: a stopped one ends, and one whose
  // table is gone finishes on its own.
  std::function<void(std::stop_token)> rest;
  {
    LessonTable gone(3, [](std::size_t) { return LessonEntry{}; });
    rest = gone.Completion();
  }
  std::stop_source stop;
  stop.request_stop();
  // This call has a token already stopped and must return; the next has a token with no stop
  // source behind it, so nothing can stop it and it must reach its end although the table is gone.
  rest(stop.get_token());
  rest(std::stop_token());
}

}  // namespace
}  // namespace corvanta
