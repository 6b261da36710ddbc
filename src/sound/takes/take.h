#pragma once

// A take: the student's playing of one pass of a looped section (or of
// a stretch begun and ended by hand), recorded through the microphone and
// kept as a sound file beside the course's database, with its record in
// the database.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "practice/calendar.h"
#include "practice/log.h"
#include "practice/log_summary.h"

namespace corvanta::takes {

struct Take {
  std::int64_t id = 0;  // the database's; 0 before it is kept
  std::string lesson;   // the lesson's key
  // The loop it was a pass of; none for a take begun and ended by hand,
  // which starts at `from`.
  std::optional<practice::Span> span;
  int fromMs = 0;
  int speed = 100;  // percent
  practice::Day day = 0;
  std::int64_t recordedAtMs = 0;  // since 1970, for the order of a day's takes
  double seconds = 0;
  std::int64_t bytes = 0;
  std::string file;  // its name in the takes' folder (names.h)
  bool operator==(const Take&) const = default;
};

// The days of the takes of each passage, by lesson: what the chart and the
// practice page show of them. (Takes begun by hand belong to no passage.)
inline practice::TakeDays TakeDaysOf(const std::vector<Take>& takes) {
  practice::TakeDays days;
  for (const Take& take : takes) {
    if (take.span) days[take.lesson][*take.span].push_back(take.day);
  }
  return days;
}

}  // namespace corvanta::takes
