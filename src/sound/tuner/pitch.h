#pragma once

// The pitch of what the microphone hears, by YIN (de Cheveigné and
// Kawahara, 2002): the lag at which the sound best repeats itself, found
// in the normalised difference of the sound with itself and refined
// between samples. The program's own, so that both systems read a string
// alike (the tests hold it to aubio's readings).
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace corvanta::tuner {

struct Pitch {
  double hz = 0;
  // How clearly the sound repeats at that lag: 1 for a pure tone, lower
  // for noisier sound (1 minus YIN's dip).
  double clarity = 0;
};

// The pitches a guitar's tuner looks for: from below a drop C's low
// string (65.4 Hz) to the top string's twelfth fret and over.
struct PitchRange {
  double lowestHz = 60;
  double highestHz = 1400;
};

// The samples one reading needs at `rate` for `range`: two of the lowest
// pitch's periods and a little more.
std::size_t WindowFor(double rate, PitchRange range = {});

// The pitch of one window of mono samples (-1 to 1) at `rate` a second,
// or none: silence (quieter than about -50 dBFS) or no clear period.
std::optional<Pitch> DetectPitch(std::span<const float> window, double rate, PitchRange range = {});

// Reads the pitch of a sound as it comes, in pieces of any size: a window
// read every `hop` samples (by default every 25 ms: a needle moves no
// faster to the eye).
class PitchTracker {
 public:
  explicit PitchTracker(double rate, PitchRange range = {}, std::size_t hop = 0);
  // Adds samples; true when at least one new reading was made.
  bool Feed(std::span<const float> samples);
  // The last reading: none for silence or a sound without a pitch.
  const std::optional<Pitch>& Reading() const { return reading_; }
  // Samples fed since the start.
  std::size_t Fed() const { return fed_; }

 private:
  double rate_;
  PitchRange range_;
  std::size_t window_;
  std::size_t hop_;
  std::vector<float> buffer_;
  std::size_t sinceReading_ = 0;
  std::size_t fed_ = 0;
  std::optional<Pitch> reading_;
};

}  // namespace corvanta::tuner
