#include "tuner/pitch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace corvanta::tuner {
namespace {

// YIN's absolute threshold: the first dip under it is the period (a lower
// multiple of it, an octave down, dips as deep). Above kUnclear nothing
// repeats well enough to be called a note.
constexpr double kThreshold = 0.15;
constexpr double kUnclear = 0.35;
// About -50 dBFS: a room's hum and a quiet microphone's hiss are no note.
constexpr double kSilentRms = 0.003;

struct Lags {
  std::size_t shortest;
  std::size_t longest;
};

Lags LagsFor(double rate, PitchRange range) {
  const auto shortest = static_cast<std::size_t>(std::floor(rate / range.highestHz));
  const auto longest = static_cast<std::size_t>(std::ceil(rate / range.lowestHz));
  return {std::max<std::size_t>(shortest, 2), std::max<std::size_t>(longest, 3)};
}

}  // namespace

std::size_t WindowFor(double rate, PitchRange range) {
  const Lags lags = LagsFor(rate, range);
  return 2 * lags.longest + 2;
}

std::optional<Pitch> DetectPitch(std::span<const float> window, double rate, PitchRange range) {
  if (!(rate > 0) || !(range.lowestHz > 0) || !(range.highestHz > range.lowestHz)) {
    return std::nullopt;
  }
  const Lags lags = LagsFor(rate, range);
  // The difference is summed over as many samples as the longest lag, and
  // one lag past it is needed to refine a dip at the end.
  if (window.size() < 2 * lags.longest + 2) return std::nullopt;
  const std::size_t width = window.size() - lags.longest - 1;

  double energy = 0;
  for (const float x : window) energy += static_cast<double>(x) * x;
  // (A sample that is no number reads as no note, not as a wrong one.)
  if (!std::isfinite(energy) ||
      !(std::sqrt(energy / static_cast<double>(window.size())) >= kSilentRms)) {
    return std::nullopt;
  }

  // d(tau), the squared difference of the sound with itself tau later.
  std::vector<double> difference(lags.longest + 2, 0.0);
  for (std::size_t tau = 1; tau < difference.size(); ++tau) {
    double sum = 0;
    for (std::size_t j = 0; j < width; ++j) {
      const double delta = static_cast<double>(window[j]) - window[j + tau];
      sum += delta * delta;
    }
    difference[tau] = sum;
  }
  // Normalised by its running mean, so that short lags, where the sound
  // differs little from itself anyway, do not win.
  std::vector<double> normal(difference.size(), 1.0);
  double running = 0;
  for (std::size_t tau = 1; tau < difference.size(); ++tau) {
    running += difference[tau];
    normal[tau] = running > 0 ? difference[tau] * static_cast<double>(tau) / running : 1.0;
  }

  std::size_t best = 0;
  for (std::size_t tau = lags.shortest; tau <= lags.longest; ++tau) {
    if (normal[tau] < kThreshold) {
      while (tau + 1 <= lags.longest && normal[tau + 1] < normal[tau]) ++tau;
      best = tau;
      break;
    }
  }
  if (best == 0) {
    best = lags.shortest;
    for (std::size_t tau = lags.shortest; tau <= lags.longest; ++tau) {
      if (normal[tau] < normal[best]) best = tau;
    }
    if (normal[best] > kUnclear) return std::nullopt;
  }
  // The dip between samples: a parabola through the raw difference, which
  // has its true minimum at the period (the normalised one is tilted).
  double lag = static_cast<double>(best);
  if (best > 1 && best + 1 < difference.size()) {
    const double before = difference[best - 1], at = difference[best], after = difference[best + 1];
    const double bend = before - 2 * at + after;
    if (bend > 0) lag += std::clamp(0.5 * (before - after) / bend, -1.0, 1.0);
  }
  const double hz = rate / lag;
  if (hz < range.lowestHz * 0.97 || hz > range.highestHz * 1.03) return std::nullopt;
  return Pitch{.hz = hz, .clarity = std::clamp(1.0 - normal[best], 0.0, 1.0)};
}

PitchTracker::PitchTracker(double rate, PitchRange range, std::size_t hop)
    : rate_(rate),
      range_(range),
      window_(WindowFor(rate, range)),
      hop_(hop > 0 ? hop : std::max<std::size_t>(1, static_cast<std::size_t>(rate / 40))) {
  buffer_.reserve(window_ + hop_ + 1);
}

bool PitchTracker::Feed(std::span<const float> samples) {
  bool read = false;
  for (const float x : samples) {
    buffer_.push_back(std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f);
    ++fed_;
    ++sinceReading_;
    if (buffer_.size() >= window_ && sinceReading_ >= hop_) {
      sinceReading_ = 0;
      reading_ = DetectPitch(std::span(buffer_).last(window_), rate_, range_);
      read = true;
      // (What no later window needs goes, a hop's worth at a time.)
      buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(window_));
    }
  }
  return read;
}

}  // namespace corvanta::tuner
