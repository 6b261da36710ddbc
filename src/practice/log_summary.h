#pragma once

// What the practice log says: of a lesson (its time in all, the last 7
// days, the day practised last, each span's top speed), of the course (its
// seconds per day, the streak), and the lesson's chart over its video.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "practice/log.h"

namespace corvanta::practice {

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
  std::vector<bool> takes = {};  // per day: the student recorded a take
  bool operator==(const Chart&) const = default;
};
inline constexpr int kChartDays = 28;
// The days of the student's takes of each passage, by lesson key: the chart
// marks them, the practice page names them.
using TakeDays = std::map<std::string, std::map<Span, std::vector<Day>>>;
Chart ChartOf(const LessonLog& lesson, const CourseLog& course, Day today,
              const std::map<Span, std::vector<Day>>& takes = {});

// "1 h 05 min", "12 min", "40 s".
std::string DurationText(double seconds);
// A span as the student reads it: "0:12–0:20".
std::string SpanText(const Span& span);

}  // namespace corvanta::practice
