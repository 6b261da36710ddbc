/*
 * Joins three sources by lesson key: the catalogue gives the rows, the progress the saved
 * sections, and the log how each day went. PlanFor gathers a section's days from the log and has
 * ScheduleOf date it. The section then either goes into `due` or lends only its date to `next`.
 */
#include "plan/plan.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace corvanta::plan {

// Seconds become whole milliseconds because PlanFor looks spans up by exact match: a start of
// 12.3456 s gives 12346. Another rounding here could miss the days logged for a section.
practice::Span SpanOf(const practice::Section& section) {
  return {static_cast<int>(std::lround(section.start * 1000)),
          static_cast<int>(std::lround(section.end * 1000))};
}

Plan PlanFor(const LessonTable& lessons, const CourseProgress& progress,
             const practice::CourseLog& log, std::string_view courseFolder, practice::Day today) {
  Plan plan;
  std::set<std::string> planned;
  for (std::size_t row = 0; row < lessons.size(); ++row) {
    const LessonEntry lesson = lessons[row];
    const std::string key = LessonKey(lesson.videoPage, courseFolder);
    const auto kept = progress.lessons.find(key);
    if (kept == progress.lessons.end() || key.empty()) continue;
    // (Two rows of one page are one lesson: its sections once.)
    if (!planned.insert(key).second) continue;
    const auto logged = log.lessons.find(key);
    for (const practice::Section& section : kept->second.sections) {
      ++plan.sections;
      std::vector<SectionDay> days;
      // A lesson with no log leaves `days` empty, and ScheduleOf then makes its sections due
      // today.
      if (logged != log.lessons.end()) {
        const practice::Span span = SpanOf(section);
        for (const auto& [day, dayLog] : logged->second.days) {
          if (const auto it = dayLog.spans.find(span); it != dayLog.spans.end()) {
            days.push_back({.day = day, .log = it->second});
          }
        }
      }
      const Schedule schedule = ScheduleOf(std::move(days), today);
      // A section due today counts as due, so only later days reach `next`, which keeps the
      // earliest: 105 and then 103 leaves 103.
      if (schedule.due > today) {
        plan.next = std::min(plan.next.value_or(schedule.due), schedule.due);
        continue;
      }
      plan.due.push_back({.row = row,
                          .lesson = key,
                          .title = lesson.title,
                          .section = section,
                          .schedule = schedule,
                          .suggestedSpeed = SuggestedSpeed(schedule.lastTopSpeed, section.target,
                                                           kept->second.speed)});
    }
  }
  // Most overdue first; the catalogue's order and the sections' numbers
  // keep the rest as the student knows them.
  std::stable_sort(plan.due.begin(), plan.due.end(), [](const PlanItem& a, const PlanItem& b) {
    return a.schedule.due < b.schedule.due;
  });
  return plan;
}

}  // namespace corvanta::plan
