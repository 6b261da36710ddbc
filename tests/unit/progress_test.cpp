// The progress file: its text both ways, the damage it is read with, the
// merge of two programs' progress, and the store on a real folder.
#include "practice/progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "practice/keys.h"
#include "practice/lesson_session.h"
#include "test_support.h"

namespace corvanta {
namespace {

CourseProgress Sample() {
  return {.course = "/home/ann/Guitar course",
          .lessons = {{"data/lesson01.htm", {.position = 73.25, .duration = 80, .watched = true}},
                      {"data/les son%02.htm",
                       {.position = 12.5,
                        .speed = 75,
                        .loop = {.start = 3.5, .end = 8.0},
                        .mirrored = true,
                        .pause = 2,
                        .zoom = 1.5,
                        .centre = {.x = 0.4, .y = 0.6},
                        .sections = {{.number = 1, .start = 3.5, .end = 8.0},
                                     {.number = 4, .start = 20.25, .end = 31},
                                     {.number = 5,
                                      .start = 40,
                                      .end = 52.5,
                                      .name = "Verse 2: C, F étude 100%"}},
                        .notes = {{.time = 1.5, .text = "thumb behind the neck"},
                                  {.time = 1.5, .text = "\u05d0\u05d1 100% \U0001F3B8 <b>"}},
                        .countIn = true,
                        .tempo = 96,
                        .beats = 3}}},
          .lastPlayed = "data/les son%02.htm"};
}

TEST(ProgressTest, TheTextReadsBackAsItWasWritten) {
  const std::string text = WriteProgressText(Sample());
  const ProgressReading reading = ReadProgressText(text);
  ASSERT_TRUE(reading.progress) << reading.damage << "\n" << text;
  EXPECT_EQ(*reading.progress, Sample());
  EXPECT_TRUE(
      text.starts_with("Corvanta Courseware progress 4\ncourse /home/ann/Guitar%20course\n"))
      << text;
  EXPECT_NE(
      text.find("lesson data/les%20son%2502.htm 12.5 - 0 75 3.5 8 1 2 1.5 0.4 0.6 "
                "1:3.5:8,4:20.25:31,5:40:52.5:Verse%202%3A%20C%2C%20F%20étude%20100%25 1 96 3\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\nnote 1.5 thumb%20behind%20the%20neck\nnote 1.5 "), std::string::npos)
      << text;
  const CourseProgress empty{.course = "/c"};
  EXPECT_EQ(ReadProgressText(WriteProgressText(empty)).progress, empty);
}

// A file the version before this one wrote (no pauses, zooms or sections)
// reads with the lessons' other settings, and writes back as this version.
TEST(ProgressTest, AFileOfThePreviousVersionStillReads) {
  std::ifstream in(std::string(COURSEWARE_FIXTURES) + "/progress/version1.progress");
  std::stringstream text;
  text << in.rdbuf();
  const ProgressReading reading = ReadProgressText(text.str());
  ASSERT_TRUE(reading.progress) << reading.damage;
  EXPECT_EQ(reading.progress->course, "/home/ann/Guitar course");
  EXPECT_EQ(reading.progress->lastPlayed, "data/lesson02.htm");
  const LessonProgress& second = reading.progress->lessons.at("data/lesson02.htm");
  EXPECT_EQ(
      second,
      (LessonProgress{
          .position = 12.5, .speed = 75, .loop = {.start = 3.5, .end = 8.0}, .mirrored = true}))
      << "no pause, the whole picture, no sections";
  EXPECT_EQ(reading.progress->lessons.at("data/lesson01.htm").duration, 80);
  const ProgressReading again = ReadProgressText(WriteProgressText(*reading.progress));
  EXPECT_EQ(again.progress, reading.progress);
}

// A file of version 2 (sections without names) reads as it was, and writes
// back as this version.
TEST(ProgressTest, AFileOfVersionTwoStillReads) {
  std::ifstream in(std::string(COURSEWARE_FIXTURES) + "/progress/version2.progress");
  std::stringstream text;
  text << in.rdbuf();
  const ProgressReading reading = ReadProgressText(text.str());
  ASSERT_TRUE(reading.progress) << reading.damage;
  const LessonProgress& second = reading.progress->lessons.at("data/lesson02.htm");
  EXPECT_EQ(second.sections, (practice::Sections{{.number = 1, .start = 3.5, .end = 8.0},
                                                 {.number = 4, .start = 20.25, .end = 31}}));
  EXPECT_EQ(second.zoom, 1.5);
  const std::string written = WriteProgressText(*reading.progress);
  EXPECT_TRUE(written.starts_with("Corvanta Courseware progress 4\n")) << written;
  EXPECT_EQ(ReadProgressText(written).progress, reading.progress);
}

TEST(ProgressTest, DamageIsToldAndNothingIsTakenFromIt) {
  const std::string whole = WriteProgressText(Sample());
  const std::string header = "Corvanta Courseware progress 1\ncourse /c\n";
  const std::string header2 = "Corvanta Courseware progress 2\ncourse /c\n";
  const std::string header3 = "Corvanta Courseware progress 3\ncourse /c\n";
  const std::string header4 = "Corvanta Courseware progress 4\ncourse /c\n";
  const std::string lesson4 = "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 - ";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"truncated in a line", whole.substr(0, whole.size() - 10)},
      {"truncated at a line", whole.substr(0, whole.rfind("end\n"))},
      {"foreign", "[lessons]\ncount=3\n"},
      {"another version", "Corvanta Courseware progress 5\ncourse /c\nend\n"},
      {"version 3 with the count-in", header3 + lesson4 + "1 96 4\nend\n"},
      {"version 4 without the count-in",
       header4 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 -\nend\n"},
      {"a count-in neither on nor off", header4 + lesson4 + "2 96 4\nend\n"},
      {"a tempo too slow", header4 + lesson4 + "1 29 4\nend\n"},
      {"a tempo too fast", header4 + lesson4 + "1 301 4\nend\n"},
      {"a tempo of nothing", header4 + lesson4 + "1 0 4\nend\n"},
      {"a tempo with a fraction", header4 + lesson4 + "1 96.5 4\nend\n"},
      {"5 beats", header4 + lesson4 + "0 - 5\nend\n"},
      {"a name before names were kept",
       header2 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 1:1:2:Intro\nend\n"},
      {"an empty name", header3 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 1:1:2:\nend\n"},
      {"a note before notes were kept", header2 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 -\n"
                                                  "note 1 hi\nend\n"},
      {"a note of no lesson", header3 + "note 1 hi\nend\n"},
      {"notes out of order", header3 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 -\n"
                                       "note 5 b\nnote 1 a\nend\n"},
      {"an empty note", header3 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 -\nnote 1\nend\n"},
      {"a note's control character",
       header3 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 -\nnote 1 a%0Ab\nend\n"},
      {"a note too long", header3 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 -\nnote 1 " +
                              std::string(501, 'x') + "\nend\n"},
      {"too many notes", header3 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 -\n" +
                             [] {
                               std::string notes;
                               for (int i = 0; i <= 200; ++i)
                                 notes += "note " + std::to_string(i) + " n\n";
                               return notes;
                             }() +
                             "end\n"},
      {"a control character in a name",
       header3 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 1:1:2:a%07b\nend\n"},
      {"version 1 with version 2's fields",
       header + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 -\nend\n"},
      {"version 2 without its fields", header2 + "lesson a.htm 1 - 0 100 - - 0\nend\n"},
      {"a pause of 3 s", header2 + "lesson a.htm 1 - 0 100 - - 0 3 1 0.5 0.5 -\nend\n"},
      {"a zoom between steps", header2 + "lesson a.htm 1 - 0 100 - - 0 0 2.5 0.5 0.5 -\nend\n"},
      {"a view past the edge", header2 + "lesson a.htm 1 - 0 100 - - 0 0 2 0.1 0.5 -\nend\n"},
      {"section 10", header2 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 10:1:2\nend\n"},
      {"sections out of order",
       header2 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 3:1:2,1:4:5\nend\n"},
      {"a section backwards", header2 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 1:5:2\nend\n"},
      {"a section half written", header2 + "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 1:5\nend\n"},
      {"no course", "Corvanta Courseware progress 1\nend\n"},
      {"unknown line", header + "volume 11\nend\n"},
      {"speed off the ladder", header + "lesson a.htm 1 - 0 73 - - 0\nend\n"},
      {"speed too fast", header + "lesson a.htm 1 - 0 400 - - 0\nend\n"},
      {"negative place", header + "lesson a.htm -1 - 0 100 - - 0\nend\n"},
      {"not a number", header + "lesson a.htm nan - 0 100 - - 0\nend\n"},
      {"loop backwards", header + "lesson a.htm 1 - 0 100 9 3 0\nend\n"},
      {"half a loop", header + "lesson a.htm 1 - 0 100 3 - 0\nend\n"},
      {"flag not 0 or 1", header + "lesson a.htm 1 - 2 100 - - 0\nend\n"},
      {"lesson twice",
       header + "lesson a.htm 1 - 0 100 - - 0\nlesson a.htm 2 - 0 100 - - 0\nend\n"},
      {"bad escape", header + "lesson a%2.htm 1 - 0 100 - - 0\nend\n"},
      {"fields missing", header + "lesson a.htm 1 0\nend\n"},
      {"carriage returns", "Corvanta Courseware progress 1\r\ncourse /c\r\nend\r\n"},
      {"after the end", whole + "lesson b.htm 1 - 0 100 - - 0\n"},
      {"no length", header + "lesson a.htm 1 0 0 100 - - 0\nend\n"},
  };
  for (const auto& c : cases) {
    const ProgressReading reading = ReadProgressText(c.text);
    EXPECT_FALSE(reading.progress) << c.what;
    EXPECT_FALSE(reading.damage.empty()) << c.what;
  }
}

TEST(ProgressTest, TwoProgramsKeepEachOthersLessons) {
  CourseProgress disk{.course = "/c",
                      .lessons = {{"a", {.position = 10}}, {"b", {.position = 20}}},
                      .lastPlayed = "b"};
  CourseProgress mine{
      .course = "/c",
      .lessons = {{"a", {.position = 99}}, {"b", {.position = 1}}, {"c", {.position = 30}}},
      .lastPlayed = "a"};
  const CourseProgress merged = MergeProgress(disk, mine, {"a", "c"}, false);
  EXPECT_EQ(merged.lessons.at("a").position, 99) << "mine, changed here";
  EXPECT_EQ(merged.lessons.at("b").position, 20) << "the other's, not changed here";
  EXPECT_EQ(merged.lessons.at("c").position, 30);
  EXPECT_EQ(merged.lastPlayed, "b") << "nothing played here since";
  EXPECT_EQ(MergeProgress(disk, mine, {}, true).lastPlayed, "a");
}

TEST(ProgressTest, FileNamesAndLessonKeys) {
  EXPECT_EQ(ProgressFileName("/home/ann/course"), ProgressFileName("/home/ann/course"));
  EXPECT_NE(ProgressFileName("/home/ann/course"), ProgressFileName("/home/ann/course2"));
  EXPECT_TRUE(ProgressFileName("/c").starts_with("course-"));
  EXPECT_TRUE(ProgressFileName("/c").ends_with(".progress"));
  const struct {
    const char* page;
    const char* course;
    const char* key;
  } cases[] = {
      {"/c/data/lesson01.htm", "/c", "data/lesson01.htm"},
      {"/c/data/lesson01.htm", "/c/", "data/lesson01.htm"},
      {"/course2/data/x.htm", "/c", ""},
      {"/other/x.htm", "/c", ""},
      {"/c", "/c", ""},
      {"C:\\Course\\data\\l1.htm", "C:\\Course", "data/l1.htm"},
      {"c:\\COURSE\\data\\l1.htm", "C:\\Course", "data/l1.htm"},  // Windows' letter case
  };
  for (const auto& c : cases) EXPECT_EQ(LessonKey(c.page, c.course), c.key) << c.page;
}

TEST(ProgressTest, TheListFindsItsRowsByVideoPage) {
  // A publisher's update inserted a lesson at the top; the fallback page
  // (shared by lessons without a page of their own) was played last.
  LessonTable lessons;
  for (const char* page : {"/c/data/new.htm", "/c/data/lesson01.htm", "/c/data/buy.htm",
                           "/c/data/lesson02.htm", "/c/data/buy.htm", "/elsewhere/lesson01.htm"}) {
    lessons.push_back({.title = "t", .videoPage = page, .workbookPage = "", .document = ""});
  }
  CourseProgress progress{.course = "/c",
                          .lessons = {{"data/lesson01.htm", {.watched = true}},
                                      {"data/lesson02.htm", {.position = 40}},
                                      {"data/buy.htm", {.watched = true}}},
                          .lastPlayed = "data/buy.htm"};
  EXPECT_EQ(RowsOfProgress(lessons, progress, "/c"),
            (ProgressRows{.watched = {1, 2, 4}, .lastPlayed = 2}));
  progress.lastPlayed = "data/gone.htm";
  EXPECT_EQ(RowsOfProgress(lessons, progress, "/c"), (ProgressRows{.watched = {1, 2, 4}}));
  EXPECT_EQ(RowsOfProgress(lessons, CourseProgress{.course = "/c"}, "/c"), ProgressRows{});
}

// What a page reports goes through the session before it is kept: whatever
// numbers a page sends, what the program writes its reader takes back the
// same. (A place past any video's length was once written and then refused
// at the next start, which set the whole file aside.)
TEST(ProgressTest, WhatAPageReportsIsWrittenAsItReadsBack) {
  const double huge = 1e300, inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    practice::VideoReport report;
    double keptPosition;
    std::optional<double> keptDuration;
  } cases[] = {
      {"ordinary", {.position = 12.5, .duration = 80}, 12.5, 80},
      {"past ten days", {.position = 864000.5, .duration = 1e7}, 0, std::nullopt},
      {"huge", {.position = huge, .duration = huge}, 0, std::nullopt},
      {"infinite", {.position = inf, .duration = inf}, 0, std::nullopt},
      {"not a number", {.position = nan, .duration = nan}, 0, std::nullopt},
      {"negative", {.position = -3, .duration = -1}, 0, std::nullopt},
      {"tiny", {.position = 4.9e-324, .duration = 1e-310}, 0, std::nullopt},
      {"finer than a microsecond", {.position = 1.0000004, .duration = 2.0000006}, 1, 2.000001},
      {"at the bound", {.position = 864000, .duration = 864000}, 864000, 864000},
  };
  for (const auto& c : cases) {
    practice::Session session;
    session.Report(c.report);
    // The loop's marks and the zoom's point come from the page too.
    session.Press('l', c.report);
    session.Press('l', {.position = c.report.position + 1});
    session.Press('z', {.pointer = practice::PicturePoint{.x = nan, .y = 2}});
    const CourseProgress progress{.course = "/c",
                                  .lessons = {{"data/l.htm", AsKept(session.Progress())}}};
    const ProgressReading reading = ReadProgressText(WriteProgressText(progress));
    ASSERT_TRUE(reading.progress) << c.what << ": " << reading.damage;
    EXPECT_EQ(*reading.progress, progress) << c.what;
    EXPECT_EQ(session.Progress().position, c.keptPosition) << c.what;
    EXPECT_EQ(session.Progress().duration, c.keptDuration) << c.what;
  }
}

// The store on a real folder: saved, loaded again, damage set aside, a
// folder it cannot write.
class ProgressStoreTest : public ::testing::Test {
 protected:
  ProgressStore Store() {
    return ProgressStore(file_, "/c",
                         [this](const std::string& line) { warnings_.push_back(line); });
  }
  testing::TempDir dir_;
  std::string file_ = (dir_.path() / "state" / "course-1.progress").string();
  std::vector<std::string> warnings_;
};

TEST_F(ProgressStoreTest, KeepsProgressFromOneRunToTheNext) {
  ProgressStore first = Store();
  EXPECT_TRUE(first.Load().lessons.empty()) << "no file yet: a fresh start";
  first.Update("data/l1.htm", {.position = 42});
  first.SetLastPlayed("data/l1.htm");
  EXPECT_TRUE(first.Dirty());
  ASSERT_TRUE(first.Save());
  EXPECT_FALSE(first.Dirty());
  ProgressStore second = Store();
  const CourseProgress& loaded = second.Load();
  EXPECT_EQ(loaded.lessons.at("data/l1.htm").position, 42);
  EXPECT_EQ(loaded.lastPlayed, "data/l1.htm");
  EXPECT_TRUE(warnings_.empty());
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path() / "state"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ProgressStoreTest, TwoStoresOnOneFileKeepBoth) {
  ProgressStore a = Store(), b = Store();
  a.Load();
  b.Load();
  a.Update("l1", {.position = 10});
  b.Update("l2", {.position = 20});
  ASSERT_TRUE(a.Save());
  ASSERT_TRUE(b.Save());
  ProgressStore third = Store();
  EXPECT_EQ(third.Load().lessons.size(), 2u);
}

TEST_F(ProgressStoreTest, ADamagedOrForeignFileIsSetAside) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"corrupt", "garbage\n"},
      {"truncated", WriteProgressText(Sample()).substr(0, 40)},
      {"foreign", WriteProgressText(Sample())},  // another course's
  };
  // Each one set aside beside the ones before, none of them replaced.
  std::vector<std::string> asides;
  for (const auto& c : cases) {
    warnings_.clear();
    std::filesystem::create_directories(dir_.path() / "state");
    std::ofstream(file_, std::ios::binary) << c.text;
    ProgressStore store = Store();
    EXPECT_TRUE(store.Load().lessons.empty()) << c.what;
    ASSERT_EQ(warnings_.size(), 1u) << c.what;
    const std::string aside =
        asides.empty() ? file_ + ".bad" : file_ + "." + std::to_string(asides.size() + 1) + ".bad";
    EXPECT_NE(warnings_[0].find(aside), std::string::npos) << warnings_[0];
    EXPECT_EQ(testing::ReadFile(aside), c.text) << c.what;
    EXPECT_FALSE(std::filesystem::exists(file_)) << c.what;
    asides.push_back(aside);
  }
  for (std::size_t i = 0; i < asides.size(); ++i) {
    EXPECT_EQ(testing::ReadFile(asides[i]), cases[i].text) << "still there: " << asides[i];
  }
}

// The file goes bad while the program runs (another program, a disk): the
// save sets it aside and writes every lesson this run read and changed,
// not only the changed ones.
TEST_F(ProgressStoreTest, AFileDamagedSinceTheStartIsSetAsideNotWiped) {
  {
    ProgressStore first = Store();
    first.Load();
    first.Update("data/l1.htm", {.position = 42});
    first.Update("data/l2.htm", {.position = 17, .watched = true});
    ASSERT_TRUE(first.Save());
  }
  std::size_t lessons = 2;
  for (const std::string& bad : {std::string("garbage\n"), std::string("Corvanta Cours")}) {
    warnings_.clear();
    ProgressStore store = Store();
    ASSERT_EQ(store.Load().lessons.size(), lessons);
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << bad;
    store.Update("data/new" + std::to_string(lessons) + ".htm", {.position = 5});
    ++lessons;
    ASSERT_TRUE(store.Save()) << bad;
    ASSERT_EQ(warnings_.size(), 1u) << bad;
    EXPECT_NE(warnings_[0].find("set aside as"), std::string::npos) << warnings_[0];
    ProgressStore again = Store();
    const CourseProgress& read = again.Load();
    EXPECT_EQ(read.lessons.size(), lessons) << bad;
    EXPECT_EQ(read.lessons.at("data/l1.htm").position, 42);
    EXPECT_TRUE(read.lessons.at("data/l2.htm").watched);
  }
  EXPECT_EQ(testing::ReadFile(file_ + ".bad"), "garbage\n");
  EXPECT_EQ(testing::ReadFile(file_ + ".2.bad"), "Corvanta Cours");
}

// A later version's file is neither read, replaced nor set aside: the
// run's progress stays in memory, and the student is told why once.
TEST_F(ProgressStoreTest, ANewerVersionsFileIsLeftAsItIs) {
  const std::string newer = "Corvanta Courseware progress 9\ncourse /c\nsomething new\nend\n";
  std::filesystem::create_directories(dir_.path() / "state");
  std::ofstream(file_, std::ios::binary) << newer;
  ProgressStore store = Store();
  EXPECT_TRUE(store.Load().lessons.empty());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("newer version"), std::string::npos) << warnings_[0];
  store.Update("data/l1.htm", {.position = 42});
  store.SetLastPlayed("data/l1.htm");
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(testing::ReadFile(file_), newer);
  EXPECT_EQ(store.Progress().lessons.at("data/l1.htm").position, 42) << "kept in memory";
  EXPECT_EQ(warnings_.size(), 1u) << "told once";
  EXPECT_FALSE(std::filesystem::exists(file_ + ".bad"));

  // One that a newer version writes while this one runs is left too.
  std::filesystem::remove(file_);
  warnings_.clear();
  ProgressStore running = Store();
  running.Load();
  std::ofstream(file_, std::ios::binary) << newer;
  running.Update("data/l1.htm", {.position = 1});
  EXPECT_FALSE(running.Save());
  EXPECT_EQ(testing::ReadFile(file_), newer);
  EXPECT_EQ(warnings_.size(), 1u);
}

// A state folder that cannot be made (a file stands in its place; even
// root cannot write there): the progress is not kept, with one warning.
TEST_F(ProgressStoreTest, AFolderItCannotWriteGivesOneWarning) {
  std::ofstream(dir_.path() / "state") << "not a folder";
  ProgressStore store = Store();
  store.Load();
  store.Update("l1", {.position = 10});
  EXPECT_FALSE(store.Save());
  store.Update("l1", {.position = 11});
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.Dirty()) << "kept for a later save";
  EXPECT_EQ(warnings_.size(), 1u);
}

}  // namespace
}  // namespace corvanta
