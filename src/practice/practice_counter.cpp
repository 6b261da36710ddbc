/*
 * Each event first settles the time since the previous one under the old state and only then
 * changes that state, so Count has to run before a flag or lastReport_ is written.
 */
#include "practice/practice_counter.h"

#include <algorithm>
#include <utility>

namespace corvanta::practice {

void PracticeCounter::Count(Moment now) {
  if (since_ && playing_ && !minimised_) {
    const Moment end = std::min(now, lastReport_ + kLongestSilence);
    // Once since_ lies past the silence limit, `end` comes before it and the difference would be
    // negative.
    if (end > *since_) counted_ += std::chrono::duration<double>(end - *since_).count();
  }
  since_ = now;
}

void PracticeCounter::Playing(bool playing, Moment now) {
  Count(now);
  playing_ = playing;
  lastReport_ = now;
}

void PracticeCounter::Minimised(bool minimised, Moment now) {
  Count(now);
  minimised_ = minimised;
}

double PracticeCounter::Take(Moment now) {
  Count(now);
  return std::exchange(counted_, 0.0);
}

}  // namespace corvanta::practice
