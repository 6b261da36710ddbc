#pragma once

// The practice log: how long the student practised each lesson on each
// day, and for each span of a video they looped, the passes played and the
// top speed at which a whole pass was played (kept in the course's
// database, store/).
#include <compare>
#include <map>
#include <optional>
#include <string>

#include "practice/calendar.h"

namespace corvanta::practice {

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
  // By the lesson's key (LessonKey), as the lessons' progress has them.
  std::map<std::string, LessonLog> lessons = {};
  bool operator==(const CourseLog&) const = default;
};

// No one practises more than a day in a day: more is no log of practice.
inline constexpr double kMostSecondsADay = 86400;
inline constexpr int kMostPassesADay = 1000000;

void AddTime(CourseLog& log, const std::string& lesson, Day day, double seconds);
// A whole pass of `span` played at `speed` percent.
void AddPass(CourseLog& log, const std::string& lesson, Day day, Span span, int speed);
// The two logs as one: times and passes added, top speeds the higher.
CourseLog MergedLogs(const CourseLog& a, const CourseLog& b);
}  // namespace corvanta::practice
