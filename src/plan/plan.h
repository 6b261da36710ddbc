#pragma once

// Today's plan for a course: each saved section that is due, with its
// lesson, how it went last and the speed to aim at, the most overdue first
// (then in the catalogue's order, then by the section's number).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue.h"
#include "plan/schedule.h"
#include "practice/log.h"
#include "practice/progress.h"

namespace corvanta::plan {

struct PlanItem {
  std::size_t row = 0;  // the lesson's row in the catalogue
  std::string lesson;   // its key
  std::string title;
  practice::Section section;
  Schedule schedule;
  int suggestedSpeed = 100;
};

struct Plan {
  std::vector<PlanItem> due;
  int sections = 0;                   // saved in the course's lessons, due or not
  std::optional<practice::Day> next;  // the first day one is due after today
};

// The span the practice log keeps a section's passes under.
practice::Span SpanOf(const practice::Section& section);

Plan PlanFor(const LessonTable& lessons, const CourseProgress& progress,
             const practice::CourseLog& log, std::string_view courseFolder, practice::Day today);

}  // namespace corvanta::plan
