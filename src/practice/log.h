#pragma once

// The practice log: how long the student practised each lesson on each
// day, and for each span of a video they looped, the passes played and the
// top speed at which a whole pass was played (kept in the course's
// database, store/), and what the program shows of it.
#include <chrono>
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue.h"

namespace corvanta::practice {

// A day as the student lives it: the days since 1970-01-01, in local time.
using Day = int;
// "2026-12-18", and back (none for any other text, or a day past 9999).
std::string DayText(Day day);
std::optional<Day> DayOfText(std::string_view text);
// The day of a date; today's, by the system's clock and time zone.
Day DayOfDate(int year, unsigned month, unsigned day);
Day Today();

// A span of a lesson's video that was looped: its marks in milliseconds.
struct Span {
  int startMs = 0;
  int endMs = 0;
  auto operator<=>(const Span&) const = default;
};

struct SpanLog {
  int passes = 0;
  int topSpeed = 0;  // percent: of whole passes; 0 before the first
  bool operator==(const SpanLog&) const = default;
};

struct DayLog {
  double seconds = 0;
  std::map<Span, SpanLog> spans = {};
  bool operator==(const DayLog&) const = default;
};

// What an earlier version of the program had summed up of the days older
// than two years, as it was imported.
struct OlderLog {
  Day first = 0;
  Day last = 0;
  int days = 0;
  double seconds = 0;
  bool operator==(const OlderLog&) const = default;
};

struct LessonLog {
  std::map<Day, DayLog> days = {};
  std::optional<OlderLog> older = {};
  bool operator==(const LessonLog&) const = default;
};

struct CourseLog {
  std::string course;  // the course folder's real path
  // By the lesson's key (LessonKey), as the progress file has them.
  std::map<std::string, LessonLog> lessons = {};
  bool operator==(const CourseLog&) const = default;
};

// No one practises more than a day in a day: more is no log of practice.
inline constexpr double kMostSecondsADay = 86400;
inline constexpr int kMostPassesADay = 1000000;
// The days a log keeps: those of the years 1 to 9999 (a clock set past them
// logs nothing).
bool IsKeptDay(Day day);

void AddTime(CourseLog& log, const std::string& lesson, Day day, double seconds);
// A whole pass of `span` played at `speed` percent.
void AddPass(CourseLog& log, const std::string& lesson, Day day, Span span, int speed);
// The two logs as one: times and passes added, top speeds the higher.
CourseLog MergedLogs(const CourseLog& a, const CourseLog& b);
// Counts practice time: while the lesson's video plays, or stands in a
// pause between passes (of which the page tells nothing: it still plays as
// far as the program knows), and the window is not minimised. Past
// kLongestSilence after the page's last report nothing counts: a machine
// asleep or an engine that stopped answering is no practice.
class PracticeCounter {
 public:
  using Moment = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::seconds kLongestSilence{10};

  // The page told that the video plays (or not).
  void Playing(bool playing, Moment now);
  void Minimised(bool minimised, Moment now);
  // The seconds counted since the last time, up to `now`.
  double Take(Moment now);

 private:
  void Count(Moment now);
  bool playing_ = false;
  bool minimised_ = false;
  std::optional<Moment> since_;  // counted up to here
  Moment lastReport_{};
  double counted_ = 0;
};

// What the log says of a lesson, as of `today`.
struct LessonSummary {
  double seconds = 0;       // in all
  double lastWeek = 0;      // the last 7 days, today's among them
  std::optional<Day> last;  // the day practised last
  // Each span's top speed in the days kept, with its passes.
  std::map<Span, SpanLog> spans = {};
};
LessonSummary SummaryOf(const LessonLog& lesson, Day today);
// The course's seconds on each of the `days` days up to `today`, oldest first.
std::vector<double> SecondsPerDay(const CourseLog& log, Day today, int days);
// The lesson's seconds on each of those days.
std::vector<double> SecondsPerDay(const LessonLog& lesson, Day today, int days);
// Days in a row, up to today, with at least 5 minutes of practice; a day
// not over yet that has less does not end the streak.
int Streak(const std::map<Day, double>& secondsByDay, Day today);
std::map<Day, double> CourseDays(const CourseLog& log);

// A lesson's chart over its video (the key i): its minutes on each of the
// last 28 days, each span's top speed on each of them, today's time and
// the streak, and all that in words for screen readers.
struct ChartSpan {
  std::string label;                     // "0:12–0:20"
  std::vector<std::optional<int>> tops;  // per day: the top speed of a whole pass
  bool operator==(const ChartSpan&) const = default;
};
struct Chart {
  std::vector<std::string> days;  // "2026-12-18", oldest first
  std::vector<double> seconds;    // per day
  std::vector<ChartSpan> spans;
  double today = 0;
  int streak = 0;
  std::string summary;
  bool operator==(const Chart&) const = default;
};
inline constexpr int kChartDays = 28;
Chart ChartOf(const LessonLog& lesson, const CourseLog& course, Day today);

// The log as `corvanta-courseware --log` prints it: a line per lesson of
// the catalogue (title, total, the last 7 days, the day practised last, the
// top speed of each span), then the streak; and as --log --json prints it.
std::string LogTable(const LessonTable& lessons, const CourseLog& log,
                     std::string_view courseFolder, Day today);
std::string LogJson(const LessonTable& lessons, const CourseLog& log, std::string_view courseFolder,
                    Day today);

// How long after a change the log and the progress are written while a
// lesson plays: every 5 s, and never so often that writing takes more than
// half a percent of the time (the program's share of a core while a video
// plays is what a student's machine has to spare), and never more than
// kLongestWriteDelay after a change. `lastWrite` is how long the last
// writing took.
inline constexpr std::chrono::milliseconds kWriteEvery{5000};
inline constexpr std::chrono::milliseconds kLongestWriteDelay{30000};
std::chrono::milliseconds WriteDelay(std::chrono::microseconds lastWrite);

// The course's practice page (Ctrl+L in the main window), made from the
// template the program carries: the minutes of each of the last 28 days
// for the whole course, the streak, and for each lesson practised its
// time in all, in the last 7 days, the day practised last and each
// passage's top speed. Every text of the catalogue's is written as text.
const char* PracticePageTemplate();
std::string PracticePage(const LessonTable& lessons, const CourseLog& log,
                         std::string_view courseFolder, Day today);

}  // namespace corvanta::practice
