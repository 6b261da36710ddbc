#pragma once

// When a saved section is next to be drilled, and at what speed: spaced
// repetition by days. After a day on which a whole pass reached a top speed
// at least as high as the time before, the gap to the next day grows along
// kGapDays; after a day on which it fell, or no pass was whole, the gap is
// one day again. A section never practised is due at once.
#include <array>
#include <optional>
#include <vector>

#include "practice/calendar.h"
#include "practice/log.h"

namespace corvanta::plan {

inline constexpr std::array<int, 6> kGapDays = {1, 2, 4, 8, 16, 30};
// The speed to aim at is the last top speed and this much more.
inline constexpr int kSpeedStep = 5;

// A day the section was looped, and how it went.
struct SectionDay {
  practice::Day day = 0;
  practice::SpanLog log = {};
};

struct Schedule {
  std::optional<practice::Day> lastPractised;  // none: never
  practice::Day due = 0;                       // with none, the `today` asked for
  int gapDays = 0;                             // 0: never practised
  std::optional<int> lastTopSpeed;             // of the last day with a whole pass
};

// `days` in any order, one a day.
Schedule ScheduleOf(std::vector<SectionDay> days, practice::Day today);

// The last top speed and kSpeedStep more, up to the section's `target`;
// never passed whole yet, the lesson's speed now, up to the target.
int SuggestedSpeed(std::optional<int> lastTopSpeed, int target, int speedNow);

}  // namespace corvanta::plan
