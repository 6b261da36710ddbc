/*
 * Adds practice time and looped passes to a course's log, and joins two logs into one. Both
 * writers check their input before they touch the maps, since operator[] would otherwise leave
 * empty lesson or day entries behind. The Add overloads let MergedLogs go down from day to span
 * under the same daily caps.
 */
#include "practice/log.h"

#include <algorithm>
#include <cmath>

#include "practice/progress.h"
#include "practice/rules.h"

namespace corvanta::practice {
namespace {

void Add(SpanLog& into, const SpanLog& more) {
  into.passes = std::min(kMostPassesADay, into.passes + more.passes);
  into.topSpeed = std::max(into.topSpeed, more.topSpeed);
}

void Add(DayLog& into, const DayLog& more) {
  into.seconds = std::min(kMostSecondsADay, into.seconds + more.seconds);
  for (const auto& [span, log] : more.spans) Add(into.spans[span], log);
}

void Add(std::optional<OlderLog>& into, const OlderLog& more) {
  if (!into) {
    into = more;
    return;
  }
  into->first = std::min(into->first, more.first);
  into->last = std::max(into->last, more.last);
  into->days += more.days;
  into->seconds += more.seconds;
}

}  // namespace

void AddTime(CourseLog& log, const std::string& lesson, Day day, double seconds) {
  // Written as !(seconds > 0) so that NaN is turned away along with zero and negative times.
  if (!IsLessonKey(lesson) || !(seconds > 0) || !IsKeptDay(day)) return;
  seconds = std::min(seconds, kMostSecondsADay);
  DayLog& kept = log.lessons[lesson].days[day];
  kept.seconds = std::min(kMostSecondsADay, kept.seconds + seconds);
}

void AddPass(CourseLog& log, const std::string& lesson, Day day, Span span, int speed) {
  if (!IsLessonKey(lesson) || span.endMs <= span.startMs || span.startMs < 0 || !IsKeptDay(day) ||
      span.endMs > static_cast<long long>(kLongestVideoSeconds * 1000)) {
    return;
  }
  speed = std::clamp(speed, 0, kFastest);
  SpanLog& kept = log.lessons[lesson].days[day].spans[span];
  kept.passes = std::min(kMostPassesADay, kept.passes + 1);
  kept.topSpeed = std::max(kept.topSpeed, speed);
}

// Works on a copy of `a`, so neither input changes. A day found in both is summed: 50000 s and
// 50000 s give 86400 s, the cap. Merging a log with itself therefore counts its practice twice.
CourseLog MergedLogs(const CourseLog& a, const CourseLog& b) {
  CourseLog merged = a;
  if (merged.course.empty()) merged.course = b.course;
  for (const auto& [key, lesson] : b.lessons) {
    LessonLog& into = merged.lessons[key];
    for (const auto& [day, log] : lesson.days) Add(into.days[day], log);
    if (lesson.older) Add(into.older, *lesson.older);
  }
  return merged;
}

}  // namespace corvanta::practice
