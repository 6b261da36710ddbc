#pragma once

// When each sample of a recording was heard, from what a sound system
// tells of its pieces: their place in the stream (samples since it
// started) and a moment for each, which may come late by however long the
// system was busy, but never early. The place is exact, so the moments are
// laid along it: the stream's start is taken as the earliest any piece
// allows over the last few seconds, so a piece handed back late moves
// nothing, and the sound card's clock drifting from the steady one is
// followed.
#include <cstdint>
#include <deque>
#include <utility>

namespace corvanta::platform {

class StreamClock {
 public:
  // `rate` samples a second; `window` the pieces' moments weighed, in
  // microseconds of stream.
  explicit StreamClock(int rate, std::int64_t window = 3'000'000) : rate_(rate), window_(window) {}

  // The moment (microseconds, as `told`) the sample at `place` was heard,
  // where a piece beginning there is told as heard at `told`.
  std::int64_t HeardAt(std::int64_t place, std::int64_t told);

 private:
  std::int64_t Duration(std::int64_t samples) const { return samples * 1'000'000 / rate_; }

  int rate_;
  std::int64_t window_;
  // (place, the start it allows), the allowed starts rising: the front is
  // the earliest start in the window.
  std::deque<std::pair<std::int64_t, std::int64_t>> starts_;
};

}  // namespace corvanta::platform
