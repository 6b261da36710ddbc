// The practice log: time counted while a lesson plays, whole passes and
// their top speed, days and streaks, how often it is written, and what
// --log and the practice page show.
#include "practice/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "practice/lesson_session.h"
#include "practice/log_print.h"
#include "practice/log_summary.h"
#include "practice/practice_counter.h"
#include "practice/practice_page.h"
#include "practice/save_pace.h"
#include "test_support.h"

namespace corvanta::practice {
namespace {

using namespace std::chrono_literals;

TEST(PracticeLogTest, DaysAreDatesOfTheCalendar) {
  // A Day is a count of days from 1970-01-01, negative before it, so dates can be subtracted and
  // compared as numbers.
  EXPECT_EQ(DayOfDate(1970, 1, 1), 0);
  EXPECT_EQ(DayText(0), "1970-01-01");
  EXPECT_EQ(DayText(-1), "1969-12-31");
  const Day day = DayOfDate(2026, 12, 18);
  EXPECT_EQ(DayText(day), "2026-12-18");
  EXPECT_EQ(DayOfText("2026-12-18"), day);
  EXPECT_EQ(DayOfDate(2024, 3, 1) - DayOfDate(2024, 2, 28), 2) << "a leap year";
  EXPECT_EQ(DayOfDate(2100, 3, 1) - DayOfDate(2100, 2, 28), 1) << "no leap year";
  // The form is fixed at four, two and two digits with nothing after them, and a date that does
  // not exist is refused, not carried over: 30 February must not turn into 2 March.
  for (const char* text :
       {"2026-02-30", "2026-13-01", "2026-1-01", "2026-01-01 ", "", "abcd-ef-gh", "2026-00-10"}) {
    EXPECT_EQ(DayOfText(text), std::nullopt) << text;
  }
  // The walk crosses two year ends and 29 February 2000, a leap day that exists because 2000
  // divides by 400.
  for (Day d = DayOfDate(1999, 12, 25); d < DayOfDate(2001, 3, 5); ++d) {
    ASSERT_EQ(DayOfText(DayText(d)), d) << DayText(d);
  }
  const Day today = Today();
  EXPECT_GT(today, DayOfDate(2020, 1, 1));
  EXPECT_LT(today, DayOfDate(2200, 1, 1));
}

// Time counts while the page says the video plays (a pause between
// passes the page does not tell of), and the window is not minimised; a
// silence of the page ends it.
TEST(PracticeLogTest, TimeCountsWhileTheVideoPlaysAndTheWindowIsThere) {
  // The counter is handed its moments and these are made up, so the test runs through minutes of
  // practice without waiting.
  const PracticeCounter::Moment t0{};
  PracticeCounter counter;
  EXPECT_EQ(counter.Take(t0), 0.0);
  counter.Playing(true, t0);
  counter.Playing(true, t0 + 1s);
  // Take hands over what has been counted since the last Take and begins again at zero. The next
  // one therefore gives 1.5 too: from 1.5 s to the pause at 3 s.
  EXPECT_DOUBLE_EQ(counter.Take(t0 + 1500ms), 1.5);
  counter.Playing(true, t0 + 2s);
  counter.Playing(false, t0 + 3s);  // paused: the time up to here counts
  EXPECT_DOUBLE_EQ(counter.Take(t0 + 20s), 1.5);
  counter.Playing(true, t0 + 30s);
  counter.Minimised(true, t0 + 32s);
  // A report while minimised adds no time but still counts as word from the page. At 41 s the last
  // report is 8 s old; without this one it would be 11 s old, and the second after the window's
  // return would be lost.
  counter.Playing(true, t0 + 33s);
  counter.Minimised(false, t0 + 40s);
  EXPECT_DOUBLE_EQ(counter.Take(t0 + 41s), 3.0) << "2 s before, 1 s after the window was away";
  // Between passes the page stays silent for the pause: it counts; past
  // 10 s of silence nothing does.
  counter.Playing(true, t0 + 42s);
  EXPECT_DOUBLE_EQ(counter.Take(t0 + 45s), 4.0);
  // The last report came at 42 s, so counting stops at 52 s: from 45 to 52 makes 7, not 55.
  EXPECT_DOUBLE_EQ(counter.Take(t0 + 100s), 7.0) << "up to 10 s after the last report";
  EXPECT_DOUBLE_EQ(counter.Take(t0 + 200s), 0.0);
}

// A pass counts for the log when it played whole, from the loop's start,
// at the lowest speed it played at.
TEST(PracticeLogTest, WholePassesAndTheirSpeed) {
  Session session;
  const VideoReport playing{.position = 12, .paused = false};
  // The first press marks the loop's start and the second its end, so positions 12 and 20 in
  // seconds become the span 12000 to 20000 in milliseconds.
  session.Press('l', playing);
  session.Press('l', {.position = 20, .paused = false});  // the video goes to the loop's start
  session.Press('[', playing);                            // 95 %
  EXPECT_EQ(session.PassCompleted(), Command{});
  EXPECT_EQ(session.TakeWholePass(), (Session::WholePass{.span = {12000, 20000}, .speed = 95}));
  EXPECT_EQ(session.TakeWholePass(), std::nullopt) << "told once";
  // The speed goes from 95 to 100, 95 and 90 within this one pass, and the lowest of them is
  // reported.
  session.Press(']', playing);
  session.Press('[', playing);
  session.Press('[', playing);  // 90 % at the end: the pass was played at 90 at the least
  session.PassCompleted();
  EXPECT_EQ(session.TakeWholePass()->speed, 90);
  // The trainer raises the speed as a pass ends: the next pass is at that.
  session.Press('t', playing);
  // The trainer's step to 95 comes only as this pass ends, so the pass itself is still reported at
  // 90.
  session.PassCompleted();
  EXPECT_EQ(session.TakeWholePass()->speed, 90);
  session.PassCompleted();
  EXPECT_EQ(session.TakeWholePass()->speed, 95);
  // A move inside the pass: it is not whole.
  session.Press('.', {.position = 15, .paused = true});
  session.PassCompleted();
  EXPECT_EQ(session.TakeWholePass(), std::nullopt);
  session.PassCompleted();
  EXPECT_TRUE(session.TakeWholePass()) << "the next one plays from the start";

  // A section started with its digit plays from its start.
  Session sections;
  sections.Press('l', {.position = 30});
  sections.Press('l', {.position = 34});
  sections.Press('s', {.position = 34});
  sections.Press('l', {.position = 50});  // no loop
  sections.Press('l', {.position = 51});
  // Position 51 lies outside the section, but the digit sends the video back to 30, so the pass
  // that follows is whole and is told at once.
  sections.Press('1', {.position = 51});
  sections.PassCompleted();
  EXPECT_EQ(sections.TakeWholePass(), (Session::WholePass{.span = {30000, 34000}, .speed = 100}));
  // Without a loop no pass is a pass.
  Session none;
  none.PassCompleted();
  EXPECT_EQ(none.TakeWholePass(), std::nullopt);
}

TEST(PracticeLogTest, StreaksAreDaysInARowOfFiveMinutes) {
  const Day today = DayOfDate(2026, 12, 18);
  struct Case {
    std::map<Day, double> days;
    int streak;
  };
  // 300 seconds is the least that makes a day count. Too little practice today does not break a
  // row that ends yesterday, so the fourth case gives 2; a missing day does, so the fifth stops at
  // 2 before it reaches today - 3. Practice dated after today is left out.
  const std::vector<Case> cases = {
      {{}, 0},
      {{{today, 300}}, 1},
      {{{today, 299}}, 0},
      {{{today, 10}, {today - 1, 600}, {today - 2, 300}}, 2},  // today not over yet
      {{{today, 600}, {today - 1, 600}, {today - 3, 600}}, 2},
      {{{today - 2, 600}}, 0},
      {{{today + 1, 600}, {today, 600}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Streak(c.days, today), c.streak);
}

TEST(PracticeLogTest, TheTableAndItsJsonTellEachLesson) {
  const Day today = DayOfDate(2026, 12, 18);
  LessonTable lessons;
  // The log's key is the video page without the course folder: /c/data/a.htm in course /c is
  // looked up as data/a.htm.
  lessons.push_back({.title = "Tuning Up",
                     .videoPage = "/c/data/a.htm",
                     .workbookPage = {},
                     .document = {},
                     .fallbackVideo = false});
  lessons.push_back({.title = "Open \"Chords\"",
                     .videoPage = "/c/data/b.htm",
                     .workbookPage = {},
                     .document = {},
                     .fallbackVideo = false});
  CourseLog log{.course = "/c"};
  EXPECT_EQ(LogTable(lessons, log, "/c", today), "") << "nothing practised, nothing told";
  // Ten days back is outside the last seven, so these 3900 seconds count in the total of 3920 but
  // not in the 20 of the week. With 20 seconds today and none yesterday, the streak is 0.
  AddTime(log, "data/b.htm", today - 10, 3600 + 5 * 60);
  AddTime(log, "data/b.htm", today, 20);
  AddPass(log, "data/b.htm", today, {12000, 20000}, 85);
  EXPECT_EQ(LogTable(lessons, log, "/c", today),
            "Open \"Chords\"\n  1 h 05 min in all, 20 s in the last 7 days, last on 2026-12-18\n"
            "  0:12\u20130:20: 1 pass, top speed 85 %\nStreak: 0 days\n");
  // Lessons without practice are left out, and the row is the place in the lesson table counted
  // from 0, so the second lesson has row 1 though it stands first here. Span times are in seconds,
  // unlike the milliseconds of the log.
  EXPECT_EQ(LogJson(lessons, log, "/c", today),
            "{\"today\":\"2026-12-18\",\"streak\":0,\"lessons\":[{\"row\":1,\"title\":\"Open "
            "\\\"Chords\\\"\",\"lesson\":\"data/b.htm\",\"seconds\":3920,\"lastSevenDays\":20,"
            "\"lastDay\":\"2026-12-18\",\"spans\":[{\"start\":12,\"end\":20,\"passes\":1,"
            "\"topSpeed\":85}]}]}\n");
  const std::vector<double> week = SecondsPerDay(log, today, 7);
  EXPECT_EQ(week, (std::vector<double>{0, 0, 0, 0, 0, 0, 20}));
  // The list runs from the oldest day to today at index 27, so ten days ago is index 27 - 10 = 17.
  EXPECT_EQ(SecondsPerDay(log, today, 28)[17], 3900.0);
}

TEST(PracticeLogTest, ThePracticePageTellsEachLessonAndItsTitleIsText) {
  const Day today = DayOfDate(2026, 12, 18);
  LessonTable lessons;
  lessons.push_back({.title = "<script>window.hacked=1</script> & \"Chords\"",
                     .videoPage = "/c/data/b.htm",
                     .workbookPage = {},
                     .document = {},
                     .fallbackVideo = false});
  CourseLog log{.course = "/c"};
  const std::string empty = PracticePage(lessons, log, "/c", today);
  EXPECT_NE(empty.find("No practice is logged yet"), std::string::npos);
  EXPECT_EQ(empty.find("{{"), std::string::npos) << "every mark filled in";
  AddTime(log, "data/b.htm", today, 600);
  AddPass(log, "data/b.htm", today, {12000, 20000}, 85);
  const std::string page = PracticePage(lessons, log, "/c", today);
  // This looks through the whole page, so it also requires that the page has no plain script tag
  // of its own.
  EXPECT_EQ(page.find("<script>"), std::string::npos) << "a title is text";
  EXPECT_NE(page.find("<td>&lt;script&gt;window.hacked=1&lt;/script&gt; &amp; &quot;Chords&quot;"
                      "<ul"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("</ul></td><td class=\"number\">10 min</td>"), std::string::npos);
  EXPECT_NE(page.find("<li>0:12\u20130:20: 85\u00a0%</li>"), std::string::npos);
  EXPECT_NE(page.find("Today: 10 min. The last 28 days: 10 min. Streak: 1 day"), std::string::npos);
  EXPECT_NE(page.find("role=\"img\" aria-label=\"Minutes of practice a day"), std::string::npos);
  EXPECT_EQ(page.find("{{"), std::string::npos);
}

TEST(PracticeLogTest, TheChartHasTheLast28DaysAndEachPassagesTopSpeed) {
  const Day today = DayOfDate(2026, 12, 18);
  CourseLog log{.course = "/c"};
  // The 28 days run from today - 27 to today, so this time must show neither in the chart nor in
  // the sum of its summary.
  AddTime(log, "data/a.htm", today - 30, 600);  // before the chart's days
  AddTime(log, "data/a.htm", today - 1, 400);
  AddTime(log, "data/a.htm", today, 125);
  AddPass(log, "data/a.htm", today - 1, {12000, 20000}, 80);
  AddPass(log, "data/a.htm", today, {12000, 20000}, 90);
  AddTime(log, "data/b.htm", today - 2, 300);  // another lesson: the streak's
  const Chart chart = ChartOf(log.lessons.at("data/a.htm"), log, today);
  ASSERT_EQ(chart.days.size(), 28u);
  EXPECT_EQ(chart.days.front(), "2026-11-21");
  EXPECT_EQ(chart.days.back(), "2026-12-18");
  EXPECT_EQ(chart.seconds.back(), 125);
  EXPECT_EQ(chart.seconds[26], 400);
  EXPECT_EQ(chart.today, 125);
  // The streak is taken over all lessons, unlike the chart's seconds: today has only 125 seconds,
  // yesterday 400 from this lesson, and the day before 300 from the other one.
  EXPECT_EQ(chart.streak, 2) << "today is not over yet";
  // Passes of one span on different days share one entry, with a top speed for each day and no
  // value where it was not played.
  ASSERT_EQ(chart.spans.size(), 1u);
  EXPECT_EQ(chart.spans[0].label, "0:12\u20130:20");
  EXPECT_EQ(chart.spans[0].tops[27], 90);
  EXPECT_EQ(chart.spans[0].tops[26], 80);
  EXPECT_EQ(chart.spans[0].tops[0], std::nullopt);
  // Minutes are cut, not rounded: 400 + 125 = 525 seconds is 8.75 minutes and shows as 8 min. The
  // span shows 90, the higher of its two days.
  EXPECT_EQ(chart.summary,
            "Practice of this lesson in the last 28 days: 8 min; today: 2 min; streak: 2 days; "
            "top speed of 0:12\u20130:20: 90 %.");
  // Empty logs still give all 28 days, as zeros, and the summary leaves out the part on top speed.
  const Chart none = ChartOf(LessonLog{}, CourseLog{}, today);
  EXPECT_EQ(none.seconds, std::vector<double>(28, 0.0));
  EXPECT_EQ(none.summary,
            "Practice of this lesson in the last 28 days: 0 s; today: 0 s; streak: 0 days.");
}

// The student's takes: the chart marks their days (those of its 28), the
// practice page names them under each passage, each day once, a passage
// with takes but no whole pass among them.
TEST(PracticeLogTest, TheChartAndThePracticePageTellTheTakes) {
  const Day today = DayOfDate(2026, 12, 18);
  CourseLog log{.course = "/c"};
  AddTime(log, "data/a.htm", today, 125);
  AddPass(log, "data/a.htm", today, {12000, 20000}, 90);
  const std::map<Span, std::vector<Day>> takes = {
      {{12000, 20000}, {today, today, today - 3, today - 40}}, {{30000, 34000}, {today - 1}}};
  const Chart chart = ChartOf(log.lessons.at("data/a.htm"), log, today, takes);
  ASSERT_EQ(chart.takes.size(), 28u);
  EXPECT_TRUE(chart.takes[27]);
  EXPECT_TRUE(chart.takes[26]);
  EXPECT_TRUE(chart.takes[24]);
  EXPECT_EQ(std::count(chart.takes.begin(), chart.takes.end(), true), 3) << "40 days ago is off it";
  EXPECT_NE(chart.summary.find("; takes recorded on 3 days."), std::string::npos) << chart.summary;
  EXPECT_EQ(ChartOf(log.lessons.at("data/a.htm"), log, today).summary.find("takes"),
            std::string::npos);

  LessonTable lessons;
  lessons.push_back({.title = "A",
                     .videoPage = "/c/data/a.htm",
                     .workbookPage = {},
                     .document = {},
                     .fallbackVideo = false});
  const std::string page =
      PracticePage(lessons, log, "/c", today, {{"data/a.htm", takes}, {"data/z.htm", takes}});
  EXPECT_NE(page.find("<li>0:12\u20130:20: 90\u00a0%; takes 2026-11-08, 2026-12-15, "
                      "2026-12-18</li>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<li>0:30\u20130:34: take 2026-12-17</li>"), std::string::npos);
}

// Writing while a lesson plays: every 5 s, and a log that takes long to
// write is written as seldom as keeps its writing to half a percent.
TEST(PracticeLogTest, ALongLogIsWrittenMoreSeldom) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  EXPECT_EQ(WriteDelay(microseconds(0)), milliseconds(5000));
  EXPECT_EQ(WriteDelay(microseconds(2000)), milliseconds(5000));
  EXPECT_EQ(WriteDelay(microseconds(25000)), milliseconds(5000));
  EXPECT_EQ(WriteDelay(microseconds(100000)), milliseconds(20000));
  EXPECT_EQ(WriteDelay(microseconds(1000000)), milliseconds(30000))
      << "one slow save never holds the next back for long";
  EXPECT_EQ(WriteDelay(microseconds(3600000000LL)), milliseconds(30000));
}

}  // namespace
}  // namespace corvanta::practice
