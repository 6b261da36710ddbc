// The course's database: what is saved reads back, two stores on one
// course keep each other's writes, values past the limits are kept within
// them, the clock may jump, damage is set aside, a later version's
// database is left alone, and earlier versions' files move in.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "practice/lesson_session.h"
#include "store/course_store.h"
#include "store/exports.h"
#include "test_support.h"

namespace corvanta::store {
namespace {

using practice::Day;
using practice::DayOfDate;

class StoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<CourseStore> Open(const std::string& course = "/c") {
    return std::make_unique<CourseStore>(
        folder_, course, [this](const std::string& line) { warnings_.push_back(line); });
  }
  std::string File(const std::string& course = "/c") const {
    return folder_ + "/" + DatabaseFileName(course);
  }
  // Runs `sql` on the database as another program would.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
  testing::TempDir dir_;
  std::string folder_ = (dir_.path() / "state" / "app").string();
  std::vector<std::string> warnings_;
};

const LessonProgress kLesson{
    .position = 73.25,
    .duration = 80,
    .watched = true,
    .speed = 75,
    .loop = {.start = 3.5, .end = 8},
    .mirrored = true,
    .pause = 2,
    .zoom = 1.5,
    .centre = {.x = 0.4, .y = 0.6},
    .sections = {{.number = 1, .start = 3.5, .end = 8},
                 {.number = 5, .start = 40, .end = 52.5, .name = "Verse", .target = 85}},
    .notes = {{.time = 1.5, .text = "thumb behind the neck"},
              {.time = 1.5, .text = "\u05d0\u05d1 \U0001F3B8 <b>"}},
    .countIn = true,
    .tempo = 96,
    .beats = 3,
    .metronome = true};

TEST_F(StoreTest, WhatIsSavedReadsBackInTheNextRun) {
  const Day today = DayOfDate(2027, 1, 3);
  {
    auto store = Open();
    EXPECT_TRUE(store->Kept());
    EXPECT_TRUE(store->Progress().lessons.empty()) << "a new course starts afresh";
    store->Update("data/les son%02.htm", kLesson);
    store->Update("data/l1.htm", {.position = 12});
    store->SetLastPlayed("data/les son%02.htm");
    store->AddTime("data/l1.htm", today, 20.5);
    store->AddPass("data/l1.htm", today, {1000, 3000}, 80);
    store->AddPass("data/l1.htm", today, {1000, 3000}, 90);
    EXPECT_TRUE(store->Dirty());
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->Dirty());
  }
  auto again = Open();
  EXPECT_EQ(again->Progress().lessons.at("data/les son%02.htm"), kLesson);
  EXPECT_EQ(again->Progress().lessons.at("data/l1.htm"), (LessonProgress{.position = 12}));
  EXPECT_EQ(again->Progress().lastPlayed, "data/les son%02.htm");
  const practice::DayLog day = again->Log().lessons.at("data/l1.htm").days.at(today);
  EXPECT_EQ(day.seconds, 20.5);
  EXPECT_EQ(day.spans.at({1000, 3000}), (practice::SpanLog{.passes = 2, .topSpeed = 90}));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// Each save writes what changed: two programs on one lesson keep each
// other's notes, sections and settings (a note added in one was erased by
// the other's next save of its place).
TEST_F(StoreTest, TwoStoresOnOneLessonKeepEachOthersWrites) {
  const Day today = DayOfDate(2027, 1, 3);
  auto one = Open(), two = Open();
  LessonProgress a =
      one->Progress().lessons.count("x") ? one->Progress().lessons.at("x") : LessonProgress{};
  LessonProgress b = a;
  a.notes = {{.time = 1, .text = "from one"}};
  a.position = 10;
  one->Update("x", a);
  b.sections = {{.number = 2, .start = 4, .end = 6}};
  b.speed = 80;
  two->Update("x", b);
  one->AddTime("x", today, 30);
  two->AddTime("x", today, 15);
  ASSERT_TRUE(one->Save());
  ASSERT_TRUE(two->Save());
  b.position = 20;
  b.notes = {{.time = 3, .text = "from two"}};
  two->Update("x", b);
  a.notes.push_back({.time = 2, .text = "one again"});
  one->Update("x", a);
  ASSERT_TRUE(two->Save());
  ASSERT_TRUE(one->Save());
  a.notes.erase(a.notes.begin());
  one->Update("x", a);
  ASSERT_TRUE(one->Save());

  auto third = Open();
  const LessonProgress& x = third->Progress().lessons.at("x");
  EXPECT_EQ(x.notes,
            (practice::Notes{{.time = 2, .text = "one again"}, {.time = 3, .text = "from two"}}));
  EXPECT_EQ(x.sections, (practice::Sections{{.number = 2, .start = 4, .end = 6}}));
  EXPECT_EQ(x.speed, 80);
  EXPECT_EQ(x.position, 20) << "the place saved last";
  EXPECT_EQ(third->Log().lessons.at("x").days.at(today).seconds, 45);
}

// A publisher's last chapter timed "to the end" (999 h), saved as a section
// and played: everything is kept, and every lesson is there after a restart
// (the section's end was refused by the reader, and the whole file set aside).
TEST_F(StoreTest, AChapterToTheEndSavedAsASectionAndPlayedKeepsEveryLesson) {
  const Day today = DayOfDate(2027, 1, 3);
  {
    auto store = Open();
    store->Update("data/other.htm", {.position = 30, .watched = true});
    practice::Session session;
    session.Chapters({{.start = 0, .end = 25, .title = "Intro"},
                      {.start = 25, .end = practice::kLongestVideoSeconds, .title = "The rest"}});
    session.Report({.position = 30, .duration = 120});
    session.Press('s', {.position = 30, .duration = 120});
    session.Press('1', {.position = 30, .duration = 120});
    session.PassCompleted();
    session.PassCompleted();
    store->Update("data/l.htm", session.Progress());
    if (const auto pass = session.TakeWholePass()) {
      store->AddPass("data/l.htm", today, pass->span, pass->speed);
    }
    store->AddPass("data/l.htm", today, {25000, std::numeric_limits<int>::max()}, 100);
    ASSERT_TRUE(store->Save()) << (warnings_.empty() ? "" : warnings_.front());
  }
  auto again = Open();
  EXPECT_TRUE(again->Progress().lessons.at("data/other.htm").watched);
  const practice::Sections& sections = again->Progress().lessons.at("data/l.htm").sections;
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].end, practice::kLongestVideoSeconds);
  EXPECT_EQ(sections[0].name, "The rest");
  EXPECT_TRUE(std::filesystem::directory_iterator(folder_) !=
              std::filesystem::directory_iterator());
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_FALSE(entry.path().string().ends_with(".bad")) << entry.path();
  }
}

// Values from outside that lie past the limits are kept within them, with
// one line: a save never fails on a value.
TEST_F(StoreTest, ValuesPastTheLimitsAreKeptWithinThemWithOneLine) {
  auto store = Open();
  LessonProgress wild{.position = 1e12, .speed = 999, .pause = 3, .zoom = 7, .beats = 5};
  wild.sections = {{.number = 1, .start = 25, .end = 1e9}};
  for (int i = 0; i < 210; ++i) wild.notes.push_back({.time = i * 1.0, .text = "n"});
  store->Update("a", wild);
  store->Update("b", wild);
  store->AddTime("a", DayOfDate(2027, 1, 3), 1e9);
  store->AddTime("a", DayOfDate(2027, 1, 4), std::numeric_limits<double>::infinity());
  store->AddPass("a", DayOfDate(2027, 1, 3), {0, 2000}, 900);
  ASSERT_TRUE(store->Save()) << warnings_.back();
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("a time past the longest video"), std::string::npos) << warnings_[0];
  auto again = Open();
  EXPECT_EQ(again->Progress().lessons.at("a"), AsKept(wild));
  EXPECT_EQ(again->Progress().lessons.at("a").notes.size(), practice::kMostNotes);
  EXPECT_EQ(again->Log().lessons.at("a").days.at(DayOfDate(2027, 1, 3)).seconds, 86400);
}

// The clock moved years ahead, then back: each day keeps its time (the log
// summed up every day older than two years at one save and refused the
// next save's day before the sum, setting the whole log aside).
TEST_F(StoreTest, AClockThatJumpsByYearsLosesNoDay) {
  const Day today = DayOfDate(2027, 1, 3);
  const std::vector<Day> days = {today, today + 3 * 366, today - 3 * 366, today + 1,
                                 DayOfDate(9999, 12, 31)};
  for (const Day day : days) {
    auto store = Open();
    store->AddTime("a", day, 60);
    ASSERT_TRUE(store->Save());
  }
  auto store = Open();
  store->AddTime("a", DayOfDate(9999, 12, 31) + 1, 60);  // past the calendar: no day
  store->AddTime("a", DayOfDate(1, 1, 1) - 1, 60);
  ASSERT_TRUE(store->Save());
  auto again = Open();
  const practice::LessonLog a = again->Log().lessons.at("a");
  ASSERT_EQ(a.days.size(), days.size());
  for (const Day day : days) EXPECT_EQ(a.days.at(day).seconds, 60) << practice::DayText(day);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(StoreTest, ADamagedDatabaseIsSetAsideWithOneLineAndProgressStartsAfresh) {
  {
    auto store = Open();
    store->Update("a", {.position = 5});
    ASSERT_TRUE(store->Save());
  }
  // Its pages overwritten in the middle, as a failing disk would.
  {
    std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(100);
    const std::string junk(8000, '\x5a');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  const std::string damaged = testing::ReadFile(File());
  auto store = Open();
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("is damaged"), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find("set aside as " + File() + ".bad"), std::string::npos)
      << warnings_[0];
  EXPECT_EQ(testing::ReadFile(File() + ".bad"), damaged) << "kept as it was";
  EXPECT_TRUE(store->Kept());
  EXPECT_TRUE(store->Progress().lessons.empty());
  store->Update("b", {.position = 7});
  EXPECT_TRUE(store->Save());

  // A file that is no database at all; the copy set aside before stays.
  store.reset();
  std::ofstream(File(), std::ios::binary) << "Corvanta Courseware progress 4\n";
  auto third = Open();
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_NE(warnings_[1].find("set aside as " + File() + ".2.bad"), std::string::npos)
      << warnings_[1];
  EXPECT_EQ(testing::ReadFile(File() + ".bad"), damaged);
}

TEST_F(StoreTest, ALaterVersionsDatabaseIsLeftAsItIs) {
  {
    auto store = Open();
    store->Update("a", {.position = 5});
    ASSERT_TRUE(store->Save());
  }
  Sql("PRAGMA user_version = 99");
  const std::string before = testing::ReadFile(File());
  auto store = Open();
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("newer version"), std::string::npos) << warnings_[0];
  EXPECT_FALSE(store->Kept());
  store->Update("a", {.position = 9});
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->Progress().lessons.at("a").position, 9) << "kept in memory";
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(testing::ReadFile(File()), before);
}

// A save that fails (here a trigger makes it, as a full disk would) is told
// once, rolled back whole, and all of it is written at the next save.
TEST_F(StoreTest, ASaveThatFailsIsTriedAgainAndLosesNothing) {
  auto store = Open();
  store->Update("a", {.position = 5});
  store->AddTime("a", DayOfDate(2027, 1, 3), 10);
  Sql("CREATE TRIGGER full BEFORE INSERT ON practice_days BEGIN SELECT RAISE(ABORT, 'database "
      "or disk is full'); END");
  EXPECT_FALSE(store->Save());
  EXPECT_FALSE(store->Save());
  ASSERT_EQ(warnings_.size(), 1u) << "told once";
  EXPECT_NE(warnings_[0].find("disk is full"), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find("tried again"), std::string::npos) << warnings_[0];
  EXPECT_TRUE(Open()->Progress().lessons.empty()) << "rolled back: the lesson's row is not there";
  Sql("DROP TRIGGER full");
  EXPECT_TRUE(store->Dirty());
  EXPECT_TRUE(store->Save());
  auto again = Open();
  EXPECT_EQ(again->Progress().lessons.at("a").position, 5);
  EXPECT_EQ(again->Log().lessons.at("a").days.at(DayOfDate(2027, 1, 3)).seconds, 10);
}

// The first start with the files earlier versions kept takes them in, in
// one go, and renames them; a damaged one is set aside, the rest still
// moves in.
TEST_F(StoreTest, EarlierVersionsFilesMoveInAndAreRenamed) {
  testing::TempDir source;
  std::filesystem::create_directories(folder_);
  const std::string stem = folder_ + "/" + CourseFileStem("/home/ann/Guitar course");
  std::filesystem::copy_file(std::string(COURSEWARE_FIXTURES) + "/progress/version1.progress",
                             stem + ".progress");
  std::ofstream(stem + ".log", std::ios::binary)
      << "Corvanta Courseware practice log 1\ncourse /home/ann/Guitar%20course\n"
         "lesson data/lesson02.htm\nolder 2020-01-01 2020-02-01 3 600\n"
         "day 2026-12-17 612.3\nspan 12000 20500 2 95\nend\n";
  {
    auto store = Open("/home/ann/Guitar course");
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    EXPECT_EQ(store->Progress().lastPlayed, "data/lesson02.htm");
    EXPECT_EQ(store->Progress().lessons.at("data/lesson02.htm").speed, 75);
    const practice::LessonLog log = store->Log().lessons.at("data/lesson02.htm");
    EXPECT_EQ(log.days.at(DayOfDate(2026, 12, 17)).seconds, 612.3);
    ASSERT_TRUE(log.older);
    EXPECT_EQ(log.older->seconds, 600);
    EXPECT_EQ(practice::SummaryOf(log, DayOfDate(2027, 1, 3)).seconds, 1212.3);
  }
  EXPECT_TRUE(std::filesystem::exists(stem + ".progress.imported"));
  EXPECT_TRUE(std::filesystem::exists(stem + ".log.imported"));
  EXPECT_FALSE(std::filesystem::exists(stem + ".progress"));
  // Taken in once: the database is the course's now.
  auto again = Open("/home/ann/Guitar course");
  EXPECT_EQ(again->Log().lessons.at("data/lesson02.htm").days.at(DayOfDate(2026, 12, 17)).seconds,
            612.3);

  // Another course: its progress file damaged, its log whole.
  const std::string other = folder_ + "/" + CourseFileStem("/d");
  std::ofstream(other + ".progress", std::ios::binary)
      << "Corvanta Courseware progress 4\ncourse /d\n";
  std::ofstream(other + ".log", std::ios::binary)
      << "Corvanta Courseware practice log 1\ncourse /d\nlesson a\nday 2026-12-17 5\nend\n";
  auto d = Open("/d");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("set aside as " + other + ".progress.bad"), std::string::npos)
      << warnings_[0];
  EXPECT_EQ(d->Log().lessons.at("a").days.at(DayOfDate(2026, 12, 17)).seconds, 5);
  EXPECT_TRUE(std::filesystem::exists(other + ".log.imported"));
}

// --notes and --log read the database and make nothing: with no database
// and no earlier files, no file appears.
TEST_F(StoreTest, ACommandThatPrintsReadsOnlyAndMakesNothing) {
  CourseReading reading = ReadCourse(folder_, "/c");
  EXPECT_TRUE(reading.error.empty());
  EXPECT_FALSE(std::filesystem::exists(folder_));
  {
    auto store = Open();
    store->Update("a", {.notes = {{.time = 1, .text = "hi"}}});
    ASSERT_TRUE(store->Save());
  }
  reading = ReadCourse(folder_, "/c");
  EXPECT_EQ(reading.progress.lessons.at("a").notes.size(), 1u);
  Sql("PRAGMA user_version = 99");
  reading = ReadCourse(folder_, "/c");
  EXPECT_NE(reading.error.find("newer version"), std::string::npos) << reading.error;
  std::ofstream(File(), std::ios::binary) << "not a database, but long enough to be read as one";
  reading = ReadCourse(folder_, "/c");
  EXPECT_NE(reading.error.find("damaged"), std::string::npos) << reading.error;
  EXPECT_FALSE(std::filesystem::exists(File() + ".bad")) << "told, never set aside here";
}

// The student's takes: each record kept at once and read back in the next
// run, removed with its file; a section's 51st refused by the database
// too, as another program on the course would meet it.
takes::Take ATake(int n, practice::Span span = {12000, 20000}) {
  return {.lesson = "data/l1.htm",
          .span = span,
          .speed = 80,
          .day = DayOfDate(2027, 1, 4),
          .recordedAtMs = 1'799'000'000'000 + n,
          .seconds = 8,
          .bytes = 44,
          .file = "l1_take_" + std::to_string(n) + ".wav"};
}

TEST_F(StoreTest, TakesAreKeptAndRemovedWithTheirFiles) {
  std::string folder;
  std::int64_t first = 0;
  {
    auto store = Open();
    folder = store->TakesFolder();
    EXPECT_EQ(folder, (dir_.path() / "state" / "app").string() + "/" +
                          DatabaseFileName("/c").substr(0, DatabaseFileName("/c").size() - 7) +
                          "-takes");
    std::string error;
    first = store->AddTake(ATake(1), error);
    EXPECT_GT(first, 0) << error;
    takes::Take byHand = ATake(2);
    byHand.span.reset();
    byHand.fromMs = 65000;
    EXPECT_GT(store->AddTake(byHand, error), first) << error;
  }
  auto store = Open();
  std::vector<takes::Take> kept = store->Takes();
  ASSERT_EQ(kept.size(), 2u);
  takes::Take expected = ATake(1);
  expected.id = first;
  EXPECT_EQ(kept[0], expected);
  EXPECT_FALSE(kept[1].span.has_value());
  EXPECT_EQ(kept[1].fromMs, 65000);

  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/" + kept[0].file) << "RIFF";
  EXPECT_EQ(store->RemoveTake(first), "");
  EXPECT_FALSE(std::filesystem::exists(folder + "/" + kept[0].file));
  ASSERT_EQ(store->Takes().size(), 1u);
  EXPECT_EQ(store->RemoveTake(kept[1].id), "") << "its file already gone";
  EXPECT_TRUE(store->Takes().empty());
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(StoreTest, ASectionKeepsFiftyTakesWhoeverRecordsThem) {
  auto store = Open();
  auto other = Open();
  std::string error;
  for (int n = 0; n < 50; ++n) {
    ASSERT_GT((n % 2 ? *store : *other).AddTake(ATake(n), error), 0) << n << error;
  }
  EXPECT_EQ(store->AddTake(ATake(50), error), 0);
  EXPECT_NE(error.find("50 takes"), std::string::npos) << error;
  EXPECT_GT(store->AddTake(ATake(51, {12000, 20500}), error), 0) << "another section: " << error;
  EXPECT_EQ(other->Takes().size(), 51u);
  // The same file name twice is refused, never kept as two records.
  EXPECT_EQ(store->AddTake(ATake(51, {0, 1000}), error), 0);
}

TEST_F(StoreTest, ADatabaseOfTheFirstVersionGainsTakesAndKeepsItsProgress) {
  {
    auto store = Open();
    store->Update("a", {.position = 5});
    ASSERT_TRUE(store->Save());
  }
  // As the first version left it.
  Sql("DROP TABLE takes; ALTER TABLE sections DROP COLUMN target; "
      "ALTER TABLE lessons DROP COLUMN metronome; PRAGMA user_version = 1");
  auto store = Open();
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(store->Progress().lessons.at("a").position, 5);
  std::string error;
  EXPECT_GT(store->AddTake(ATake(1), error), 0) << error;
  EXPECT_EQ(store->Takes().size(), 1u);
}

TEST_F(StoreTest, ADatabaseOfTheSecondVersionGainsSectionTargetsAndKeepsItsSections) {
  const practice::Section section{.number = 2, .start = 12, .end = 20, .name = "Riff"};
  {
    auto store = Open();
    store->Update("a", {.sections = {section}});
    ASSERT_TRUE(store->Save());
  }
  // As the second version left it.
  Sql("ALTER TABLE sections DROP COLUMN target; ALTER TABLE lessons DROP COLUMN metronome; "
      "PRAGMA user_version = 2");
  {
    auto store = Open();
    EXPECT_TRUE(warnings_.empty());
    ASSERT_EQ(store->Progress().lessons.at("a").sections, practice::Sections{section})
        << "a target of 100 %";
    practice::Section aimed = section;
    aimed.target = 85;
    store->Update("a", {.sections = {aimed}});
    ASSERT_TRUE(store->Save());
  }
  EXPECT_EQ(Open()->Progress().lessons.at("a").sections.at(0).target, 85);
}

TEST_F(StoreTest, NoTakesAreKeptWhereNothingIsKept) {
  { auto store = Open(); }
  Sql("PRAGMA user_version = 99");
  auto store = Open();
  EXPECT_EQ(store->TakesFolder(), "");
  std::string error;
  EXPECT_EQ(store->AddTake(ATake(1), error), 0);
  EXPECT_NE(error, "");
  EXPECT_TRUE(store->Takes().empty());
}

}  // namespace
}  // namespace corvanta::store
