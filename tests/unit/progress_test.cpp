// A lesson's progress as it is kept: the course's files' names, the
// lessons' keys, the rows the list shows, and every value within the
// limits the course's database holds.
#include "practice/progress.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "practice/keys.h"
#include "practice/lesson_session.h"

namespace corvanta {
namespace {

TEST(ProgressTest, FileNamesAndLessonKeys) {
  EXPECT_EQ(CourseFileStem("/home/ann/course"), CourseFileStem("/home/ann/course"));
  EXPECT_NE(CourseFileStem("/home/ann/course"), CourseFileStem("/home/ann/course2"));
  // The earlier versions' name, which their files keep.
  EXPECT_EQ(CourseFileStem("/home/ann/Guitar course"), "course-7939cf99fee37131");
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
  // The rows count from 0, so the fallback page is at rows 2 and 4. Row 5 has the same file name
  // as row 1 but lies outside the course, so it must not match.
  for (const char* page : {"/c/data/new.htm", "/c/data/lesson01.htm", "/c/data/buy.htm",
                           "/c/data/lesson02.htm", "/c/data/buy.htm", "/elsewhere/lesson01.htm"}) {
    lessons.push_back({.title = "t", .videoPage = page, .workbookPage = "", .document = ""});
  }
  CourseProgress progress{.course = "/c",
                          .lessons = {{"data/lesson01.htm", {.watched = true}},
                                      {"data/lesson02.htm", {.position = 40}},
                                      {"data/buy.htm", {.watched = true}}},
                          .lastPlayed = "data/buy.htm"};
  // Both rows of the fallback page count as watched, but the last played row is the first of them,
  // 2. Row 3 has a position but was not watched to the end, so it is left out.
  EXPECT_EQ(RowsOfProgress(lessons, progress, "/c"),
            (ProgressRows{.watched = {1, 2, 4}, .lastPlayed = 2}));
  // A last played page that no row shows gives no last played row and leaves the watched rows
  // alone.
  progress.lastPlayed = "data/gone.htm";
  EXPECT_EQ(RowsOfProgress(lessons, progress, "/c"), (ProgressRows{.watched = {1, 2, 4}}));
  EXPECT_EQ(RowsOfProgress(lessons, CourseProgress{.course = "/c"}, "/c"), ProgressRows{});
}

// What a page reports goes through the session before it is kept: whatever
// numbers a page sends, what is kept is within the program's limits.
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
    std::string clamped;
    EXPECT_EQ(AsKept(session.Progress(), &clamped), AsKept(session.Progress())) << c.what;
    EXPECT_EQ(clamped, "") << c.what << ": the session keeps within the limits itself";
    EXPECT_EQ(session.Progress().position, c.keptPosition) << c.what;
    EXPECT_EQ(session.Progress().duration, c.keptDuration) << c.what;
  }
}

// Whatever a lesson's progress holds, what is kept lies within the limits:
// a section of a chapter "to the end" (999 h) ends with the longest video.
TEST(ProgressTest, WhatIsKeptLiesWithinTheLimitsAndSaysWhatWasMoved) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  LessonProgress wild{.position = 3.6e6,
                      .duration = -4,
                      .speed = 73,
                      .loop = {.start = 5, .end = 999 * 3600.0},
                      .pause = 3,
                      .zoom = 2.5,
                      .centre = {.x = nan, .y = 7},
                      .sections = {{.number = 1, .start = 25, .end = 999 * 3600.0, .name = "Outro"},
                                   {.number = 12, .start = 1, .end = 2},
                                   {.number = 3, .start = 9, .end = 9}},
                      .notes = {{.time = 2, .text = "b"}, {.time = 1, .text = ""}},
                      .tempo = 999,
                      .beats = 5};
  for (int i = 0; i < 205; ++i) wild.notes.push_back({.time = 3, .text = std::string(501, 'x')});
  std::string clamped;
  const LessonProgress kept = AsKept(wild, &clamped);
  EXPECT_EQ(kept.position, practice::kLongestVideoSeconds);
  EXPECT_EQ(kept.duration, std::nullopt);
  EXPECT_EQ(kept.speed, practice::ClampSpeed(73));
  EXPECT_EQ(kept.loop, (practice::Loop{.start = 5, .end = practice::kLongestVideoSeconds}));
  EXPECT_EQ(kept.pause, 0);
  EXPECT_EQ(kept.zoom, 1);
  EXPECT_EQ(kept.centre, (practice::PicturePoint{.x = 0.5, .y = 0.5}));
  EXPECT_EQ(
      kept.sections,
      (practice::Sections{
          {.number = 1, .start = 25, .end = practice::kLongestVideoSeconds, .name = "Outro"}}));
  EXPECT_EQ(kept.notes, (practice::Notes{{.time = 2, .text = "b"}}));
  EXPECT_EQ(kept.tempo, std::nullopt);
  EXPECT_EQ(kept.beats, practice::kDefaultBeats);
  EXPECT_EQ(clamped,
            "a time past the longest video, a setting off its steps, a section out of range, a "
            "note out of range");
  EXPECT_EQ(AsKept(kept, &(clamped = "")), kept) << "kept once, kept as it is";
  EXPECT_EQ(clamped, "");
}

}  // namespace
}  // namespace corvanta
