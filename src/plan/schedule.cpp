/*
 * Replays a section's practised days from oldest to newest to find the next due day, and derives
 * the speed to aim at from the last whole pass.
 */
#include "plan/schedule.h"

#include <algorithm>

#include "practice/rules.h"

namespace corvanta::plan {

Schedule ScheduleOf(std::vector<SectionDay> days, practice::Day today) {
  std::sort(days.begin(), days.end(),
            [](const SectionDay& a, const SectionDay& b) { return a.day < b.day; });
  Schedule s{.lastPractised = std::nullopt, .due = today, .gapDays = 0, .lastTopSpeed = {}};
  int step = -1;
  for (const SectionDay& d : days) {
    const bool whole = d.log.passes > 0 && d.log.topSpeed > 0;
    const bool held = whole && (!s.lastTopSpeed || d.log.topSpeed >= *s.lastTopSpeed);
    // Starting from -1, the first held day gets step 0. Top speeds 80, 85, 80, 80 give gaps 1, 2,
    // 1, 2: the fall resets the step and also becomes the speed to match next.
    step = held ? std::min(step + 1, static_cast<int>(kGapDays.size()) - 1) : 0;
    if (whole) s.lastTopSpeed = d.log.topSpeed;
    s.lastPractised = d.day;
    s.gapDays = kGapDays[static_cast<std::size_t>(step)];
    s.due = d.day + s.gapDays;
  }
  return s;
}

int SuggestedSpeed(std::optional<int> lastTopSpeed, int target, int speedNow) {
  const int aim = lastTopSpeed ? *lastTopSpeed + kSpeedStep : speedNow;
  return practice::ClampSpeed(std::min(aim, practice::ClampSpeed(target)));
}

}  // namespace corvanta::plan
