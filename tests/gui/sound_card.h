#pragma once

// The test desktop's sound card as a student would hear it: recorded from
// its monitor while the test plays, and the short sounds in it told apart.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corvanta::testing {

inline constexpr int kCardRate = 48000;

// Records the card (48 kHz, mono, 16-bit) from now until Stop().
class SoundCardRecording {
 public:
  SoundCardRecording();
  ~SoundCardRecording();
  SoundCardRecording(const SoundCardRecording&) = delete;
  SoundCardRecording& operator=(const SoundCardRecording&) = delete;

  bool Recording() const { return pid_ > 0; }
  // What it has recorded so far; it goes on.
  std::vector<std::int16_t> SoFar() const;
  std::vector<std::int16_t> Stop();

 private:
  pid_t pid_ = -1;
  std::string file_;
};

// A sound heard: where its full sound began (the first sample at half its
// own peak, so that a quiet lead-in does not count as its start), its peak
// (1.0 full scale) and its zero crossings in the 10 ms from there (a 440 Hz
// tone has about 9, the clicks 25 and 40).
struct HeardSound {
  double at = 0;
  double peak = 0;
  int crossings = 0;
};
// Each sound that follows at least 30 ms of silence (under 2 % of full scale).
std::vector<HeardSound> HeardSounds(const std::vector<std::int16_t>& samples);

// Plays float samples (48 kHz, mono) into the desktop's virtual
// microphone (the sink "mic", which its default source hears), from now
// until they end or the player goes.
class MicrophonePlayer {
 public:
  explicit MicrophonePlayer(const std::vector<float>& samples);
  ~MicrophonePlayer();
  MicrophonePlayer(const MicrophonePlayer&) = delete;
  MicrophonePlayer& operator=(const MicrophonePlayer&) = delete;
  bool Playing() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  std::string file_;
};

// A raw file of 16-bit samples; none for a file that cannot be read.
std::vector<std::int16_t> RawSamples(const std::string& path);
double Peak(const std::vector<std::int16_t>& samples);

}  // namespace corvanta::testing
