#pragma once

// How many takes the program keeps, and how much: at most 50 takes of a
// section (and 50 begun by hand a lesson) and 2 GB of takes a course; a
// take begun by hand stops by itself after 10 minutes. Past a limit the
// program records no more until the student removes takes: it never
// removes one by itself.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "takes/take.h"

namespace corvanta::takes {

inline constexpr int kMostTakesASection = 50;
inline constexpr std::int64_t kMostBytesACourse = 2'000'000'000;
inline constexpr double kLongestTakeByHand = 600;

enum class Refusal { kNone, kNotKept, kSectionFull, kCourseFull };

// Whether a take of `lesson`'s `span` (none: begun by hand) of about
// `bytes` may be recorded beside the course's `takes`; `kept` is false
// when the program keeps nothing (--no-progress, or a database it cannot
// write).
Refusal WhyNotRecord(std::span<const Take> takes, const std::string& lesson,
                     const std::optional<practice::Span>& span, std::int64_t bytes, bool kept);

// What the bar says of it.
std::string RefusalText(Refusal refusal);

}  // namespace corvanta::takes
