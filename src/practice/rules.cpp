#include "practice/rules.h"

#include <algorithm>
#include <cmath>

namespace corvanta::practice {

int ClampSpeed(int percent) {
  // Onto the ladder's rungs (multiples of the step), then within bounds.
  const int rung =
      static_cast<int>(std::lround(percent / static_cast<double>(kSpeedStep))) * kSpeedStep;
  return std::clamp(rung, kSlowest, kFastest);
}

int Slower(int percent) { return ClampSpeed(ClampSpeed(percent) - kSpeedStep); }

int Faster(int percent) { return ClampSpeed(ClampSpeed(percent) + kSpeedStep); }

Loop PressLoopKey(const Loop& loop, double position) {
  if (loop.Looping()) return {};
  if (!loop.start) return {.start = position};
  if (std::abs(position - *loop.start) < kShortestLoopSeconds) return loop;
  return {.start = std::min(*loop.start, position), .end = std::max(*loop.start, position)};
}

int TrainerSpeedAfterPass(int percent) {
  const int speed = ClampSpeed(percent);
  return speed >= kNormal ? speed : std::min(kNormal, speed + kSpeedStep);
}

double FrameStep(std::optional<double> framesPerSecond) {
  if (!framesPerSecond || !(*framesPerSecond > 0) || !std::isfinite(*framesPerSecond)) {
    return 1.0 / 30;
  }
  return 1.0 / *framesPerSecond;
}

namespace {

bool Known(std::optional<double> duration) {
  return duration && std::isfinite(*duration) && *duration > 0;
}

}  // namespace

bool ShouldResume(double position, std::optional<double> duration) {
  if (!std::isfinite(position) || position < kResumeFromSeconds) return false;
  return !Known(duration) || position < *duration * 0.95;
}

bool CountsAsWatched(double position, std::optional<double> duration, bool ended) {
  if (ended) return true;
  return Known(duration) && std::isfinite(position) && position >= *duration * 0.9;
}

}  // namespace corvanta::practice
