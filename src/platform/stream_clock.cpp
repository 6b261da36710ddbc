/*
 * Turns each piece's told moment into a stream start and answers from the smallest start in a
 * sliding window.
 */
#include "platform/stream_clock.h"

namespace corvanta::platform {

std::int64_t StreamClock::HeardAt(std::int64_t place, std::int64_t told) {
  const std::int64_t start = told - Duration(place);
  while (!starts_.empty() && starts_.back().second >= start) starts_.pop_back();
  // Pushed before the trimming below, so that with a window of zero or more the queue never runs
  // empty.
  starts_.emplace_back(place, start);
  while (Duration(place - starts_.front().first) > window_) starts_.pop_front();
  return starts_.front().second + Duration(place);
}

}  // namespace corvanta::platform
