// The progress file: its text both ways, the damage it is read with, the
// merge of two programs' progress, and the store on a real folder.
#include "practice/progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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
                                     {.number = 4, .start = 20.25, .end = 31}}}}},
          .lastPlayed = "data/les son%02.htm"};
}

TEST(ProgressTest, TheTextReadsBackAsItWasWritten) {
  const std::string text = WriteProgressText(Sample());
  const ProgressReading reading = ReadProgressText(text);
  ASSERT_TRUE(reading.progress) << reading.damage << "\n" << text;
  EXPECT_EQ(*reading.progress, Sample());
  EXPECT_TRUE(
      text.starts_with("Corvanta Courseware progress 2\ncourse /home/ann/Guitar%20course\n"))
      << text;
  EXPECT_NE(text.find("lesson data/les%20son%2502.htm 12.5 - 0 75 3.5 8 1 2 1.5 0.4 0.6 "
                      "1:3.5:8,4:20.25:31\n"),
            std::string::npos)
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

TEST(ProgressTest, DamageIsToldAndNothingIsTakenFromIt) {
  const std::string whole = WriteProgressText(Sample());
  const std::string header = "Corvanta Courseware progress 1\ncourse /c\n";
  const std::string header2 = "Corvanta Courseware progress 2\ncourse /c\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"truncated in a line", whole.substr(0, whole.size() - 10)},
      {"truncated at a line", whole.substr(0, whole.rfind("end\n"))},
      {"foreign", "[lessons]\ncount=3\n"},
      {"another version", "Corvanta Courseware progress 3\ncourse /c\nend\n"},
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
  for (const auto& c : cases) {
    warnings_.clear();
    std::filesystem::create_directories(dir_.path() / "state");
    std::ofstream(file_, std::ios::binary) << c.text;
    ProgressStore store = Store();
    EXPECT_TRUE(store.Load().lessons.empty()) << c.what;
    ASSERT_EQ(warnings_.size(), 1u) << c.what;
    EXPECT_NE(warnings_[0].find(".bad"), std::string::npos) << warnings_[0];
    EXPECT_TRUE(std::filesystem::exists(file_ + ".bad")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(file_)) << c.what;
    std::filesystem::remove(file_ + ".bad");
  }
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
