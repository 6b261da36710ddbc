// The search's index kept in a file from one run to the next: a second run
// reads only what changed, finds what it held at once, and an index that is
// not this version's (damaged, another version, folded otherwise) is made
// anew.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue.h"
#include "search/build.h"
#include "search/course_search.h"
#include "search/index.h"
#include "test_support.h"

namespace corvanta::search {
namespace {

// Every test starts from its own course folder with five small pages, and keeps its index beneath
// that same folder. Build opens the index file afresh and counts the lessons it had to read, so
// two calls in one test stand for two runs of the program. What a test writes to the folder
// between two calls is what the second should notice, and the returned count shows how much it
// did.
class KeptIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i) {
      // One word shared by the five pages and one of its own for each: "common" counts the lessons
      // held, "page2" picks out one.
      course_.Write("data/p" + std::to_string(i) + ".htm",
                    "<body><p>page" + std::to_string(i) + " common words</p></body>");
    }
    // Lesson 1 has a workbook page of its own; the others have the fallback's.
    course_.Write("workbook/w1.htm", "<body><p>Put a capo on the second fret.</p></body>");
    course_.Write("workbook/nopage.htm", "<body>This lesson has no workbook page.</body>");
  }
  std::string Page(int i) const { return course_.str() + "/data/p" + std::to_string(i) + ".htm"; }
  std::string IndexPath() const { return course_.str() + "/cache/index.sqlite"; }

  // The course of `rows` (each a page's number, and a title), built into
  // the kept index; how many lessons were read.
  int Build(const std::vector<std::pair<int, std::string>>& rows,
            const practice::Notes& notes3 = {}) {
    auto lessons = std::make_shared<std::vector<LessonEntry>>();
    auto notes = std::make_shared<std::vector<practice::Notes>>();
    for (const auto& [page, title] : rows) {
      // The workbook follows the page's number, not the row: page 1 keeps its own workbook
      // wherever a test puts it in the catalogue.
      lessons->push_back(
          {.title = title,
           .videoPage = Page(page),
           .workbookPage = course_.str() + "/workbook/" + (page == 1 ? "w1.htm" : "nopage.htm"),
           .document = {},
           .fallbackVideo = false,
           .fallbackWorkbook = page != 1});
      notes->push_back(page == 3 ? notes3 : practice::Notes{});
    }
    CourseLessons course = LessonsOfCourse(lessons, notes, course_.str());
    auto reads = std::make_shared<std::atomic<int>>(0);
    // The capture copies the course's own read before the assignment replaces it, so the wrapper
    // calls the original and not itself. The counter is shared, so copies of the wrapper add to
    // one number, and atomic, so reads that overlap are not lost.
    course.read = [read = course.read, reads](std::size_t row) {
      ++*reads;
      return read(row);
    };
    // Closed before the next line opens it: a plain assignment would build the new Index while the
    // old one still had the same file open.
    index_.reset();
    index_ = std::make_unique<Index>(IndexPath());
    // The last callback never asks to stop, so the build runs to its end and the count is
    // complete.
    BuildIndex(
        *index_, course, 2, [](std::size_t) {}, [] { return false; });
    return reads->load();
  }

  // Row and page number are the same here, so row 2 in a result is page 2.
  std::vector<std::pair<int, std::string>> Five() const {
    return {{0, "Zero"}, {1, "One"}, {2, "Two"}, {3, "Three"}, {4, "Four"}};
  }

  // Declared before index_, so destroyed after it: the index is closed while its folder's object
  // still lives.
  testing::TempDir course_;
  std::unique_ptr<Index> index_;
};

// The steps build on one another: each changes one thing and expects a single lesson read, so a
// step moved or left out changes the counts after it.
TEST_F(KeptIndexTest, ASecondRunReadsOnlyWhatChanged) {
  EXPECT_EQ(Build(Five()), 5);
  EXPECT_EQ(index_->Rows("common").size(), 5u);
  EXPECT_EQ(Build(Five()), 0) << "nothing changed";
  EXPECT_EQ(index_->Rows("common").size(), 5u);
  EXPECT_EQ(index_->Rows("page2"), (std::vector<std::size_t>{2}));

  // The new text drops "page2" as well as bringing new words, so the check shows that the old
  // words are forgotten and not merely added to.
  course_.Write("data/p2.htm", "<body><p>rewritten at length, other words</p></body>");
  EXPECT_EQ(Build(Five()), 1) << "the page whose file changed";
  EXPECT_EQ(index_->Rows("page2"), std::vector<std::size_t>{});
  EXPECT_EQ(index_->Rows("rewritten"), (std::vector<std::size_t>{2}));

  EXPECT_EQ(index_->Rows("capo"), (std::vector<std::size_t>{1})) << "its workbook page";
  // Four lessons name nopage.htm, whose text does have the word "workbook"; finding no row shows
  // that the fallback's text stays out.
  EXPECT_EQ(index_->Rows("workbook"), std::vector<std::size_t>{}) << "the fallback is no page";
  course_.Write("workbook/w1.htm", "<body><p>Tune with the tuner first, then play.</p></body>");
  EXPECT_EQ(Build(Five()), 1) << "the lesson whose workbook page changed";
  EXPECT_EQ(index_->Rows("capo"), std::vector<std::size_t>{});
  const std::optional<Match> workbook = index_->Describe(1, "tuner");
  ASSERT_TRUE(workbook);
  EXPECT_EQ(workbook->where, Match::Where::kWorkbook);
  EXPECT_EQ(workbook->text, "Tune with the tuner first, then play.");

  EXPECT_EQ(Build(Five(), {{12, "thumb over the neck"}}), 1) << "the lesson whose notes changed";
  const std::optional<Match> note = index_->Describe(3, "thumb");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->where, Match::Where::kNote);
  EXPECT_EQ(note->time, 12.0);

  // Retitled, a lesson is another; one gone from the catalogue is
  // forgotten; the rows follow the catalogue's order.
  EXPECT_EQ(Build({{4, "Four"}, {0, "Nought"}}, {{12, "thumb over the neck"}}), 1);
  // Of the five lessons held, "Four" is kept unread, "Nought" is read as new, and the rest go, the
  // old "Zero" among them: two remain.
  EXPECT_EQ(index_->HeldLessons().size(), 2u);
  // Page 4 moved from row 4 to row 0 without being read, so a lesson's row is not part of what it
  // is known by.
  EXPECT_EQ(index_->Rows("page4"), (std::vector<std::size_t>{0}));
  EXPECT_EQ(index_->Rows("nought page0"), (std::vector<std::size_t>{1}));
  EXPECT_EQ(index_->Rows("thumb"), std::vector<std::size_t>{});
}

TEST_F(KeptIndexTest, RowsOfOneLessonAreOneAndAPageOfManyLessonsIsReadForEach) {
  EXPECT_EQ(Build({{0, "Same"}, {1, "Other"}, {0, "Same"}, {0, "Another title"}}), 3);
  // Rows 0 and 2 have both page and title in common and cost one read; row 3 shares the page under
  // another title and costs its own. With "Other" that makes three reads for four rows, and Size
  // counts the rows.
  EXPECT_EQ(index_->Rows("page0"), (std::vector<std::size_t>{0, 2, 3}));
  EXPECT_EQ(index_->Rows("same"), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(index_->Size(), 4u);
}

// The lessons held are found while their pages are still being looked at.
TEST_F(KeptIndexTest, WhatWasHeldIsFoundAtOnce) {
  ASSERT_EQ(Build(Five()), 5);
  index_.reset();
  auto lessons = std::make_shared<std::vector<LessonEntry>>();
  for (int i = 0; i < 5; ++i) {
    // The same titles and pages as Five(), so these rows are the lessons the file already holds.
    lessons->push_back({.title = std::vector<const char*>{"Zero", "One", "Two", "Three", "Four"}[i],
                        .videoPage = Page(i),
                        .workbookPage = {},
                        .document = {},
                        .fallbackVideo = false});
  }
  CourseLessons course =
      LessonsOfCourse(lessons, std::make_shared<std::vector<practice::Notes>>(), course_.str());
  // Declared before the search, whose callback refers to it, so it outlives the search. The checks
  // made while it is true are EXPECTs: an ASSERT would leave the test with the callback still
  // waiting.
  std::atomic<bool> held{true};
  // Holding the stamp holds back the comparison of a lesson with its files, so whatever is found
  // meanwhile comes from the kept index.
  course.stamp = [stamp = course.stamp, &held](std::size_t row, const std::string& chapters) {
    while (held.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return stamp(row, chapters);
  };
  CourseSearch search(IndexPath(), course, 1);
  // A limit on the waiting, so that a search that never gets there fails the checks below instead
  // of hanging the run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (search.Rows("common").size() < 5 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(search.Rows("common").size(), 5u);
  EXPECT_EQ(search.Read(), 5u) << "held, so in, though none is looked at yet";
  EXPECT_FALSE(search.Done());
  held = false;
  while (!search.Done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(search.Done());
  EXPECT_EQ(search.Read(), 5u);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SQLite creates a file that is missing and opens one that exists, so this serves both to make a
// foreign database and to alter a built index.
void WriteDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// Each of its files (the index is kept in Index::kShards of them) that is
// not this version's is made anew, and its lessons read again.
TEST_F(KeptIndexTest, AnIndexNotThisVersionsIsMadeAnew) {
  // builtFirst tells whether make is given a real index's file to spoil or a path with nothing
  // there yet; make is called once for each of the index's files.
  struct Case {
    const char* what;
    bool builtFirst;
    std::function<void(const std::string& path)> make;
  };
  const std::vector<Case> cases = {
      {"no database", false,
       [](const std::string& path) { std::ofstream(path, std::ios::binary) << "not one"; }},
      {"an empty file", false, [](const std::string& path) { std::ofstream empty(path); }},
      {"damaged", true,
       [](const std::string& path) {
         // Its pages overwritten past the first: its tables are gone.
         std::string bytes = ReadAll(path);
         ASSERT_GT(bytes.size(), 4096u);
         // The first 4096 bytes stay, and with them SQLite's header, so the file still passes for
         // a database until more of it is read.
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x5a';
         std::ofstream(path, std::ios::binary) << bytes;
         // A write-ahead log left behind could give SQLite good copies of the pages just
         // overwritten, and undo the damage.
         for (const char* end : {"-wal", "-shm"}) std::filesystem::remove(path + end);
       }},
      {"another version", false,
       [](const std::string& path) {
         // The table bears the name "lessons" but has other columns, so a table of that name is
         // not enough to be taken for the index.
         WriteDatabase(path, "CREATE TABLE lessons(x); PRAGMA user_version = 7;");
       }},
      {"another program's", false,
       [](const std::string& path) { WriteDatabase(path, "CREATE TABLE lessons(x);"); }},
      {"folded otherwise", true,
       [](const std::string& path) {
         // An UPDATE that matches no row also returns SQLITE_OK; the five reads expected below
         // would then show that nothing had been altered.
         WriteDatabase(path, "UPDATE meta SET value = 'x' WHERE name = 'folding';");
       }},
  };
  // The first file has no number and the others count from 2, up to Index::kShards.
  std::vector<std::string> files = {IndexPath()};
  for (std::size_t n = 2; n <= Index::kShards; ++n) {
    files.push_back(course_.str() + "/cache/index-" + std::to_string(n) + ".sqlite");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    index_.reset();  // Windows removes no file that is open
    std::filesystem::remove_all(course_.path() / "cache");
    // The cases write their files before an Index is opened here, and an ofstream makes no
    // folders.
    std::filesystem::create_directories(course_.path() / "cache");
    if (c.builtFirst) {
      ASSERT_EQ(Build(Five()), 5);
      index_.reset();
    }
    for (const std::string& file : files) {
      if (c.builtFirst) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
      }
      c.make(file);
    }
    // Five reads mean that no file was taken as it stood: lessons in one that was would not be
    // read again.
    EXPECT_EQ(Build(Five()), 5) << "every page read again";
    EXPECT_EQ(index_->Rows("common").size(), 5u);
    EXPECT_EQ(Build(Five()), 0) << "and kept";
  }
}

// One file made anew leaves the other's lessons as they were.
TEST_F(KeptIndexTest, AFileMadeAnewLeavesTheOthers) {
  ASSERT_EQ(Build(Five()), 5);
  index_.reset();
  std::size_t inFirst = 0;
  for (const auto& [page, title] : Five()) {
    // A lesson's key is its video page and its title with a separator between them; shard 0 is the
    // file at IndexPath().
    inFirst += Index::ShardFor(Page(page) + '\x1f' + title) == 0 ? 1 : 0;
  }
  ASSERT_GT(inFirst, 0u);
  ASSERT_LT(inFirst, 5u) << "the lessons are spread over the files";
  std::filesystem::remove(IndexPath());
  // Removing one file costs as many reads as it held lessons; the others answer from their own
  // files, and "common" finds all five again.
  EXPECT_EQ(Build(Five()), static_cast<int>(inFirst));
  EXPECT_EQ(index_->Rows("common").size(), 5u);
}

// An index that can be neither read nor made is one in memory: search
// works all the same.
TEST_F(KeptIndexTest, AnIndexThatCannotBeKeptIsMadeInMemory) {
  // With a plain file named "cache", no folder of that name can be made, so the index's path
  // cannot be opened.
  course_.Write("cache", "a file where the folder would be");
  CourseSearch search(
      course_.str() + "/cache/index.sqlite",
      LessonsRead(
          3, [](std::size_t row) { return LessonText{.title = "Lesson " + std::to_string(row)}; }),
      1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!search.Done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(search.Done());
  EXPECT_EQ(search.Rows("lesson 2"), (std::vector<std::size_t>{2}));
}

}  // namespace
}  // namespace corvanta::search
