#pragma once

// Sounds made for the tuner's and the takes' tests: a steady tone, a tone
// with overtones and a plucked string (Karplus-Strong, tuned to the exact
// frequency by an all-pass filter's fraction of a sample), each as mono
// samples from -1 to 1, the same every run.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace corvanta::synth {

inline std::vector<float> Tone(double hz, double rate, double seconds, double level = 0.5,
                               double secondHarmonic = 0) {
  std::vector<float> out(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double phase = 2 * std::numbers::pi * hz * t;
    out[i] = static_cast<float>(level * (std::sin(phase) + secondHarmonic * std::sin(2 * phase)) /
                                (1 + secondHarmonic));
  }
  return out;
}

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  // -1 to 1.
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// A string plucked at the first sample, ringing for `seconds`.
inline std::vector<float> Pluck(double hz, double rate, double seconds, std::uint32_t seed = 7,
                                double level = 0.6) {
  // The loop's delay: the line, less half a sample of the two-point average
  // (of the sample due and the next one), and the all-pass's fraction.
  const double total = rate / hz + 0.5;
  auto line = static_cast<std::size_t>(std::floor(total));
  double fraction = total - static_cast<double>(line);
  if (fraction < 0.1) {
    --line;
    fraction += 1;
  }
  const double c = (1 - fraction) / (1 + fraction);
  std::vector<double> ring(line);
  Noise noise(seed);
  double mean = 0;
  for (double& x : ring) {
    x = noise.Next();
    mean += x;
  }
  mean /= static_cast<double>(line);
  for (double& x : ring) x = level * (x - mean);
  std::vector<float> out(static_cast<std::size_t>(rate * seconds));
  double lastIn = 0, lastOut = 0;
  std::size_t at = 0;
  for (float& sample : out) {
    const double now = ring[at];
    sample = static_cast<float>(now);
    const double averaged = 0.996 * 0.5 * (now + ring[(at + 1) % line]);
    const double passed = c * averaged + lastIn - c * lastOut;
    lastIn = averaged;
    lastOut = passed;
    ring[at] = passed;
    at = (at + 1) % line;
  }
  return out;
}

inline std::vector<float> Silence(double rate, double seconds) {
  return std::vector<float>(static_cast<std::size_t>(rate * seconds), 0.0f);
}

inline std::vector<float> WhiteNoise(double rate, double seconds, double level,
                                     std::uint32_t seed = 3) {
  Noise noise(seed);
  std::vector<float> out(static_cast<std::size_t>(rate * seconds));
  for (float& x : out) x = static_cast<float>(level * noise.Next());
  return out;
}

}  // namespace corvanta::synth
