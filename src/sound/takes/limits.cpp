/*
 * Decides in one pass over the course's takes whether another may be recorded, and words each
 * refusal.
 */
#include "takes/limits.h"

namespace corvanta::takes {

Refusal WhyNotRecord(std::span<const Take> takes, const std::string& lesson,
                     const std::optional<practice::Span>& span, std::int64_t bytes, bool kept) {
  if (!kept) return Refusal::kNotKept;
  int same = 0;
  std::int64_t used = 0;
  for (const Take& take : takes) {
    used += take.bytes;
    // Two empty spans compare equal, so a lesson's takes begun by hand are counted together like
    // one section.
    if (take.lesson == lesson && take.span == span) ++same;
  }
  if (same >= kMostTakesASection) return Refusal::kSectionFull;
  // Reaching the limit exactly is allowed: 1,999,000,000 bytes used and 1,000,000 more still pass.
  if (used + bytes > kMostBytesACourse) return Refusal::kCourseFull;
  return Refusal::kNone;
}

std::string RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::kNone:
      return "";
    case Refusal::kNotKept:
      return "Takes are not kept in this run (--no-progress): nothing is recorded";
    case Refusal::kSectionFull:
      return "This section has 50 takes: remove some to record more";
    case Refusal::kCourseFull:
      return "This course's takes fill 2 GB: remove some to record more";
  }
  return "";
}

}  // namespace corvanta::takes
