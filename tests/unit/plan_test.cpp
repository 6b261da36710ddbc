// The plan for today: each saved section's next day and speed from its
// history, the course's list of what is due, and the list as --plan, the
// practice page and the lesson list's line tell it.
#include "plan/plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plan/print.h"
#include "plan/schedule.h"
#include "practice/calendar.h"

namespace corvanta::plan {
namespace {

using practice::Day;
using practice::DayOfDate;

const Day kToday = DayOfDate(2027, 1, 4);

TEST(PlanScheduleTest, EachHistoryAndItsNextDay) {
  // A day's passes and top speed, counted back from today.
  struct Went {
    int daysAgo;
    int passes;
    int top;
  };
  struct Case {
    const char* what;
    std::vector<Went> history;
    int gap;                 // days after the last practised
    std::optional<int> top;  // the top speed the next day starts from
  } cases[] = {
      {"never practised: due at once", {}, 0, std::nullopt},
      {"a first day with a whole pass", {{1, 3, 70}}, 1, 70},
      {"held twice", {{3, 3, 70}, {1, 2, 70}}, 2, 70},
      {"rising each day", {{10, 1, 60}, {9, 1, 65}, {7, 1, 70}, {3, 1, 75}}, 8, 75},
      {"the gaps stop at 30",
       {{200, 1, 50},
        {190, 1, 55},
        {180, 1, 60},
        {170, 1, 65},
        {150, 1, 70},
        {120, 1, 75},
        {90, 1, 80},
        {60, 1, 85}},
       30,
       85},
      {"fell: one day again", {{5, 1, 70}, {4, 1, 75}, {2, 1, 70}}, 1, 70},
      {"looped, no pass whole: one day again", {{5, 1, 70}, {4, 1, 75}, {2, 0, 0}}, 1, 75},
      {"after a fall it grows again from one", {{6, 1, 70}, {5, 1, 60}, {4, 1, 60}}, 2, 60},
      {"never a whole pass", {{2, 0, 0}}, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<SectionDay> days;
    // Given newest first: the order of the days is the schedule's to sort.
    for (auto it = c.history.rbegin(); it != c.history.rend(); ++it) {
      days.push_back(
          {.day = kToday - it->daysAgo, .log = {.passes = it->passes, .topSpeed = it->top}});
    }
    const Schedule s = ScheduleOf(days, kToday);
    EXPECT_EQ(s.gapDays, c.gap) << c.what;
    EXPECT_EQ(s.lastTopSpeed, c.top) << c.what;
    if (c.history.empty()) {
      EXPECT_FALSE(s.lastPractised) << c.what;
      EXPECT_EQ(s.due, kToday) << c.what;
    } else {
      EXPECT_EQ(s.lastPractised, kToday - c.history.back().daysAgo) << c.what;
      EXPECT_EQ(s.due, kToday - c.history.back().daysAgo + c.gap) << c.what;
    }
  }
}

TEST(PlanScheduleTest, TheSpeedToAimAt) {
  struct Case {
    std::optional<int> top;
    int target;
    int now;
    int suggested;
  } cases[] = {
      {80, 100, 100, 85},    // five points more
      {98, 100, 100, 100},   // up to the target
      {100, 100, 60, 100},   // at the target it stays there
      {120, 100, 100, 100},  // past it (a target set lower later)
      {80, 90, 100, 85},           {88, 90, 100, 90},
      {std::nullopt, 100, 70, 70},                        // never whole: the lesson's speed now
      {std::nullopt, 60, 70, 60},  {200, 200, 100, 200},  // never past the fastest
      {20, 100, 100, 25},                                 // nor under the slowest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SuggestedSpeed(c.top, c.target, c.now), c.suggested)
        << (c.top ? *c.top : -1) << " " << c.target << " " << c.now;
  }
}

class PlanTest : public ::testing::Test {
 protected:
  PlanTest() {
    for (const char* page : {"a", "b", "c"}) {
      lessons_.push_back({.title = std::string("Lesson ") + page,
                          .videoPage = std::string("/c/data/") + page + ".htm",
                          .workbookPage = {},
                          .document = {},
                          .fallbackVideo = false});
    }
  }
  void Save(const std::string& lesson, practice::Section section) {
    progress_.lessons[lesson].sections.push_back(std::move(section));
  }
  void Pass(const std::string& lesson, const practice::Section& section, int daysAgo, int speed) {
    practice::AddPass(log_, lesson, kToday - daysAgo, SpanOf(section), speed);
  }
  Plan Today() { return PlanFor(lessons_, progress_, log_, "/c", kToday); }

  LessonTable lessons_;
  CourseProgress progress_{.course = "/c"};
  practice::CourseLog log_{.course = "/c"};
};

TEST_F(PlanTest, TheSectionsDueMostOverdueFirst) {
  const practice::Section riff{.number = 1, .start = 12, .end = 20, .name = "Riff"};
  const practice::Section solo{.number = 2, .start = 30.5, .end = 41, .name = {}};
  const practice::Section intro{.number = 1, .start = 0, .end = 8, .name = "Intro", .target = 90};
  const practice::Section fresh{.number = 3, .start = 50, .end = 55, .name = {}};
  Save("data/b.htm", riff);
  Save("data/b.htm", solo);
  Save("data/b.htm", fresh);
  Save("data/c.htm", intro);
  Pass("data/b.htm", riff, 1, 80);   // yesterday, the first day: due today
  Pass("data/b.htm", solo, 6, 70);   // due five days ago
  Pass("data/b.htm", solo, 5, 75);   // held: two days, due three days ago
  Pass("data/c.htm", intro, 1, 86);  // due today, aims at its target 90
  Pass("data/c.htm", intro, 0, 86);  // and held today: not due for two days
  // A pass of a loop that is no saved section plans nothing.
  practice::AddPass(log_, "data/a.htm", kToday - 9, {1000, 2000}, 100);

  const Plan plan = Today();
  EXPECT_EQ(plan.sections, 4);
  ASSERT_EQ(plan.due.size(), 3u);
  EXPECT_EQ(plan.due[0].section, solo);
  EXPECT_EQ(plan.due[0].schedule.due, kToday - 3);
  EXPECT_EQ(plan.due[0].suggestedSpeed, 80);
  EXPECT_EQ(plan.due[0].row, 1u);
  EXPECT_EQ(plan.due[0].lesson, "data/b.htm");
  EXPECT_EQ(plan.due[0].title, "Lesson b");
  EXPECT_EQ(plan.due[1].section, riff);
  EXPECT_EQ(plan.due[1].suggestedSpeed, 85);
  EXPECT_EQ(plan.due[2].section, fresh) << "never practised: due at once, after the overdue";
  EXPECT_EQ(plan.due[2].suggestedSpeed, 100);
  EXPECT_EQ(plan.next, kToday + 2) << "the intro, practised today";

  // Text, JSON, the page, the line.
  EXPECT_EQ(PlanText(plan, kToday),
            "2027-01-04: 3 sections to practise today\n"
            "Lesson b\n  section 2, 0:30\u20130:41: last top speed 75\u00a0%, today at "
            "80\u00a0%, due since 2027-01-01\n"
            "Lesson b\n  section 1, Riff (0:12\u20130:20): last top speed 80\u00a0%, today at "
            "85\u00a0%\n"
            "Lesson b\n  section 3, 0:50\u20130:55: not practised yet, today at 100\u00a0%\n");
  const std::string json = PlanJson(plan, kToday);
  EXPECT_EQ(json.find("{\"today\":\"2027-01-04\",\"sections\":4,\"due\":[{"), 0u) << json;
  EXPECT_NE(json.find("{\"row\":1,\"title\":\"Lesson b\",\"lesson\":\"data/b.htm\",\"section\":2,"
                      "\"name\":\"\",\"start\":30.5,\"end\":41,"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"lastPractised\":\"2026-12-30\",\"lastTopSpeed\":75,\"target\":100,"
                      "\"suggestedSpeed\":80,\"due\":\"2027-01-01\",\"daysOverdue\":3}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"lastPractised\":null,\"lastTopSpeed\":null,\"target\":100,"
                      "\"suggestedSpeed\":100,\"due\":\"2027-01-04\",\"daysOverdue\":0}"),
            std::string::npos)
      << json;
  EXPECT_EQ(json.substr(json.size() - 23), "],\"next\":\"2027-01-06\"}\n");
  EXPECT_EQ(DueLine(plan), "3 sections to practise today");
  const std::string html = PlanHtml(plan);
  EXPECT_NE(html.find("<a href=\"courseware-drill:1\" title=\"Drill Riff (0:12\u20130:20) at "
                      "85\u00a0%\">Lesson b</a></td><td>Riff (0:12\u20130:20)</td><td "
                      "class=\"number\">80\u00a0%</td><td class=\"number\">85\u00a0%</td>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<td class=\"number\">\u2013</td>"), std::string::npos) << "no top speed yet";
}

TEST_F(PlanTest, NothingDueNothingSavedAndALessonListedTwice) {
  EXPECT_EQ(Today().sections, 0);
  EXPECT_EQ(DueLine(Today()), "") << "no line under the list";
  EXPECT_EQ(PlanHtml(Today()), "") << "the practice page as it was";
  EXPECT_EQ(PlanText(Today(), kToday),
            "2027-01-04: No sections are saved: a loop saved as a section (s) is planned "
            "here.\n");

  const practice::Section riff{.number = 1, .start = 12, .end = 20, .name = "<b>Riff</b>"};
  Save("data/a.htm", riff);
  Pass("data/a.htm", riff, 0, 80);
  EXPECT_EQ(DueLine(Today()), "No section to practise today");
  EXPECT_EQ(PlanText(Today(), kToday),
            "2027-01-04: Nothing is due today: the next section is due on 2027-01-05.\n");
  EXPECT_EQ(PlanHtml(Today()),
            "<h2>Today</h2><p class=\"plan\">Nothing is due today: the next section is due on "
            "2027-01-05.</p>");

  // Tomorrow it is; a second row of the same page lists it once; its name
  // is text on the page.
  lessons_.push_back({.title = "Lesson a again",
                      .videoPage = "/c/data/a.htm",
                      .workbookPage = {},
                      .document = {},
                      .fallbackVideo = false});
  const Plan tomorrow = PlanFor(lessons_, progress_, log_, "/c", kToday + 1);
  ASSERT_EQ(tomorrow.due.size(), 1u);
  EXPECT_EQ(tomorrow.sections, 1);
  EXPECT_EQ(DueLine(tomorrow), "1 section to practise today");
  EXPECT_EQ(PlanHtml(tomorrow).find("<b>"), std::string::npos);
  EXPECT_NE(PlanHtml(tomorrow).find("&lt;b&gt;Riff&lt;/b&gt;"), std::string::npos);
}

TEST(PlanLinkTest, OnlyThePlansOwnLinksDrill) {
  EXPECT_EQ(DrillOf(DrillLink(0)), 0u);
  EXPECT_EQ(DrillOf(DrillLink(17)), 17u);
  for (const char* other :
       {"courseware-drill:", "courseware-drill:x", "courseware-drill:1x", "courseware-drill:-1",
        "courseware-drill: 1", "file:///c/data/a.htm", "https://example.org/courseware-drill:1",
        "courseware-drill:99999999999999999999999"}) {
    EXPECT_FALSE(DrillOf(other)) << other;
  }
}

}  // namespace
}  // namespace corvanta::plan
