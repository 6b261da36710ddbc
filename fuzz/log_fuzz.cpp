// Arbitrary bytes as a practice log: a log that reads keeps the reader's
// promises (no day past a day's seconds, spans in the video's order) and
// writes back as a text that reads to the same log.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "practice/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvanta::practice;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LogReading read = ReadLogText(text);
  if (!read.log) {
    if (read.damage.empty()) std::abort();
    return 0;
  }
  for (const auto& [key, lesson] : read.log->lessons) {
    if (key.empty()) std::abort();
    for (const auto& [day, kept] : lesson.days) {
      if (!(kept.seconds >= 0 && kept.seconds <= kMostSecondsADay)) std::abort();
      for (const auto& [span, spanLog] : kept.spans) {
        if (span.endMs <= span.startMs || spanLog.passes < 0) std::abort();
      }
    }
  }
  const LogReading again = ReadLogText(WriteLogText(*read.log));
  if (!again.log || !(*again.log == *read.log)) std::abort();
  // Summed up, it still writes as a log that reads.
  CourseLog summed = *read.log;
  SumUpOlderDays(summed, DayOfDate(2026, 12, 18));
  if (!ReadLogText(WriteLogText(summed)).log) std::abort();
  return 0;
}
