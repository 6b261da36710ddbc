/*
 * Spaces writes at 200 times the last one's length, so past 150 ms the 30 s cap wins.
 */
#include "practice/save_pace.h"

#include <algorithm>

namespace corvanta::practice {

std::chrono::milliseconds WriteDelay(std::chrono::microseconds lastWrite) {
  const auto spread = std::chrono::duration_cast<std::chrono::milliseconds>(lastWrite * 200);
  return std::clamp(spread, kWriteEvery, kLongestWriteDelay);
}

}  // namespace corvanta::practice
