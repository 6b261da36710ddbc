// The files earlier versions of the program kept a course in, read to be
// moved into the course's database: each version as it was written, and
// the damage each is refused with.
#include "store/old_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace corvanta::store {
namespace {

using namespace practice;

// The value kSampleText must read as; change the two together. The first lesson leaves most fields
// unset, so its line in the text also fixes their defaults: speed 100, zoom 1, centre 0.5 and 0.5,
// 4 beats. The second sets nearly everything and uses characters the format has to escape. Its
// "%02" is written "%2502", which must be decoded once only: a second pass would turn it into a
// control character.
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

// What version 4 wrote of Sample().
constexpr const char* kSampleText =
    "Corvanta Courseware progress 4\n"
    "course /home/ann/Guitar%20course\n"
    "last data/les%20son%2502.htm\n"
    "lesson data/les%20son%2502.htm 12.5 - 0 75 3.5 8 1 2 1.5 0.4 0.6 "
    "1:3.5:8,4:20.25:31,5:40:52.5:Verse%202%3A%20C%2C%20F%20étude%20100%25 1 96 3\n"
    "note 1.5 thumb%20behind%20the%20neck\n"
    "note 1.5 \u05d0\u05d1%20100%25%20\U0001F3B8%20<b>\n"
    "lesson data/lesson01.htm 73.25 80 1 100 - - 0 0 1 0.5 0.5 - 0 - 4\n"
    "end\n";

TEST(OldFilesTest, AProgressFileOfVersionFourReadsAsItWasWritten) {
  // After the path a version 4 lesson line holds position, length, watched, speed, loop start and
  // end, mirrored, pause, zoom, the centre's x and y, sections, count-in, tempo and beats, with
  // '-' for a value that is not set. Sections are number:start:end with an optional name,
  // separated by commas, which is why the name's own ':' and ',' are escaped. Note lines belong to
  // the lesson line above them, and two notes may share one time, here 1.5.
  const ProgressReading reading = ReadProgressText(kSampleText);
  ASSERT_TRUE(reading.progress) << reading.damage;
  EXPECT_EQ(*reading.progress, Sample());
}

// A file the version before this one wrote (no pauses, zooms or sections)
// reads with the lessons' other settings.
TEST(OldFilesTest, AFileOfThePreviousVersionStillReads) {
  std::ifstream in(std::string(COURSEWARE_FIXTURES) + "/progress/version1.progress");
  std::stringstream text;
  text << in.rdbuf();
  const ProgressReading reading = ReadProgressText(text.str());
  ASSERT_TRUE(reading.progress) << reading.damage;
  EXPECT_EQ(reading.progress->course, "/home/ann/Guitar course");
  EXPECT_EQ(reading.progress->lastPlayed, "data/lesson02.htm");
  const LessonProgress& second = reading.progress->lessons.at("data/lesson02.htm");
  // Comparing the whole struct also covers the fields a version 1 line has no place for: they must
  // come out at the defaults of LessonProgress, which this initialiser leaves untouched.
  EXPECT_EQ(
      second,
      (LessonProgress{
          .position = 12.5, .speed = 75, .loop = {.start = 3.5, .end = 8.0}, .mirrored = true}))
      << "no pause, the whole picture, no sections";
  EXPECT_EQ(reading.progress->lessons.at("data/lesson01.htm").duration, 80);
}

// A file of version 2 (sections without names) reads as it was.
TEST(OldFilesTest, AFileOfVersionTwoStillReads) {
  std::ifstream in(std::string(COURSEWARE_FIXTURES) + "/progress/version2.progress");
  std::stringstream text;
  text << in.rdbuf();
  const ProgressReading reading = ReadProgressText(text.str());
  ASSERT_TRUE(reading.progress) << reading.damage;
  const LessonProgress& second = reading.progress->lessons.at("data/lesson02.htm");
  // No name is given here, so a section from version 2 must read with the default one. An equal
  // list also means the numbers keep their gap: 1 and 4 are not renumbered.
  EXPECT_EQ(second.sections, (practice::Sections{{.number = 1, .start = 3.5, .end = 8.0},
                                                 {.number = 4, .start = 20.25, .end = 31}}));
  EXPECT_EQ(second.zoom, 1.5);
}

TEST(OldFilesTest, DamageIsToldAndNothingIsTakenFromIt) {
  // Two rows cut this text short. Taking 10 characters off removes "end" with its line feed and
  // then "0 - 4" with its own, so the last lesson loses its count-in, tempo and beats. Cutting at
  // "end" leaves every remaining line whole, and only the missing last line shows that the file is
  // incomplete.
  const std::string whole = kSampleText;
  // One header for each version, because the same line can be right in one and damage in another.
  // Version 1 has seven fields after the path. Version 2 adds pause, zoom, the centre's x and y,
  // and sections. Version 3 adds section names and note lines but no field, and version 4 adds
  // count-in, tempo and beats.
  const std::string header = "Corvanta Courseware progress 1\ncourse /c\n";
  const std::string header2 = "Corvanta Courseware progress 2\ncourse /c\n";
  const std::string header3 = "Corvanta Courseware progress 3\ncourse /c\n";
  const std::string header4 = "Corvanta Courseware progress 4\ncourse /c\n";
  // Ends just before the count-in, so each row appends the last three fields itself. With "1 96 4"
  // it is a full version 4 line, and the same text under header3 has three fields too many.
  const std::string lesson4 = "lesson a.htm 1 - 0 100 - - 0 0 1 0.5 0.5 - ";
  // Each row is meant to have one fault in text that otherwise reads, so a new row should start
  // from a valid line of its version. For the view past the edge, zoom 2 shows half the width, a
  // quarter on each side of the centre, so a centre at 0.1 would put the left edge at -0.15. In
  // the last row the length is 0: an unknown length is written '-', and 0 is refused.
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
                               // Makes 201 notes, at 0 to 200 s. The times rise, so the order is
                               // right and only the number of notes can be at fault.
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
    // A refused text gives no progress at all, not even the lessons read before the damage,
    // together with a reason in words.
    const ProgressReading reading = ReadProgressText(c.text);
    EXPECT_FALSE(reading.progress) << c.what;
    EXPECT_FALSE(reading.damage.empty()) << c.what;
  }
}

TEST(OldFilesTest, APracticeLogReadsAndDamageIsTold) {
  const Day today = DayOfDate(2026, 12, 18);
  CourseLog log{.course = "/home/s/My Course %1"};
  AddTime(log, "data/lesson 1.htm", today - 1, 612.25);
  AddPass(log, "data/lesson 1.htm", today - 1, {12000, 20500}, 85);
  // A second pass of the same span on the same day joins the first: the count goes to 2 and the
  // higher speed stays, which the text holds as "span 12000 20500 2 95". Spans are in
  // milliseconds.
  AddPass(log, "data/lesson 1.htm", today - 1, {12000, 20500}, 95);
  AddTime(log, "data/l2.htm", today, 30);
  const std::string text =
      "Corvanta Courseware practice log 1\ncourse /home/s/My%20Course%20%251\n"
      "lesson data/l2.htm\nday 2026-12-18 30\n"
      "lesson data/lesson%201.htm\nday 2026-12-17 612.3\nspan 12000 20500 2 95\nend\n";
  const LogReading read = ReadLogText(text);
  ASSERT_TRUE(read.log) << read.damage;
  // The file keeps seconds to a tenth, so 612.25 stands in the text as 612.3. The expected log
  // takes that value before the exact comparison; the original would differ by 0.05.
  CourseLog rounded = log;
  rounded.lessons["data/lesson 1.htm"].days[today - 1].seconds = 612.3;  // a tenth of a second
  EXPECT_EQ(*read.log, rounded);
  EXPECT_EQ(read.log->lessons.at("data/lesson 1.htm").days.at(today - 1).spans.at({12000, 20500}),
            (SpanLog{.passes = 2, .topSpeed = 95}));

  const std::string head = "Corvanta Courseware practice log 1\ncourse /c\n";
  struct Case {
    // Set only for a practice log whose version number is higher than the one read here, which
    // lets a caller tell such a log from a damaged one. The progress file's header is a different
    // kind of file, so it counts as damage and not as newer.
    std::string text;
    bool newer;
  };
  // Rows that look alike fail for different reasons. A day cannot hold 90000 s, as it has only
  // 86400. Days must rise within a lesson, so the 17th after the 18th is refused. A span must end
  // after it starts, unlike 5 to 4, and 300 is not accepted as a speed. The "older" line gives its
  // two dates the wrong way round.
  const std::vector<Case> damaged = {
      {"", false},
      {"Corvanta Courseware progress 3\ncourse /c\nend\n", false},
      {head, false},  // no end
      {head + "end\nlesson x\n", false},
      {head + "day 2026-12-18 5\nend\n", false},  // a day of no lesson
      {head + "lesson x\nday 2026-12-18 -5\nend\n", false},
      {head + "lesson x\nday 2026-12-18 90000\nend\n", false},
      {head + "lesson x\nday 2026-12-18 5\nday 2026-12-17 5\nend\n", false},
      {head + "lesson x\nday 2026-12-18 5\nspan 5 4 1 100\nend\n", false},
      {head + "lesson x\nday 2026-12-18 5\nspan 1 4 1 300\nend\n", false},
      {head + "lesson x\nlesson x\nend\n", false},
      {head + "lesson x\nolder 2020-01-05 2020-01-01 1 5\nend\n", false},
      {head + "lesson x\nwhat 1\nend\n", false},
      {"Corvanta Courseware practice log 2\ncourse /c\nend\n", true},
  };
  // A newer log is refused like the damaged ones, with no log and a reason given; only the flag
  // differs.
  for (const Case& c : damaged) {
    const LogReading reading = ReadLogText(c.text);
    EXPECT_FALSE(reading.log) << c.text;
    EXPECT_FALSE(reading.damage.empty()) << c.text;
    EXPECT_EQ(reading.newer, c.newer) << c.text;
  }
}

}  // namespace
}  // namespace corvanta::store
