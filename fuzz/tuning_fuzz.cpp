// A lesson page's guitar tuning as its meta gives it, and the tuner's
// reading of any sound: never a fault, and a tuning read back from its
// own text is the same tuning.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "tuner/note.h"
#include "tuner/pitch.h"
#include "tuner/tuning.h"

using namespace corvanta::tuner;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TuningReading reading = ParseTuning(text);
  if (reading.tuning.has_value() == !reading.error.empty()) std::abort();
  if (reading.tuning) {
    const TuningReading again = ParseTuning(TuningText(*reading.tuning));
    if (!again.tuning || *again.tuning != *reading.tuning) std::abort();
  }
  // The same bytes as a sound, and as frequencies.
  std::vector<float> sound(size / sizeof(float));
  if (!sound.empty()) std::memcpy(sound.data(), data, sound.size() * sizeof(float));
  for (const double rate : {8000.0, 48000.0}) {
    PitchTracker tracker(rate, {}, 64);
    tracker.Feed(sound);
    if (const auto& pitch = tracker.Reading()) {
      if (!std::isfinite(pitch->hz) || pitch->clarity < 0 || pitch->clarity > 1) std::abort();
      const std::optional<NoteReading> note = NearestNote(pitch->hz);
      if (note) (void)SpokenReading(*note);
    }
  }
  for (const float hz : sound) {
    if (const std::optional<NoteReading> note = NearestNote(hz)) {
      if (std::abs(note->cents) > 50.0001) std::abort();
      (void)SpokenReading(*note);
      (void)NearestString(reading.tuning.value_or(kStandardTuning), hz);
    }
  }
  return 0;
}
