// The program's pitch detector held to aubio's (a library made for it,
// which the Windows build does not have): both read the same tones and
// plucks alike.
#include <aubio/aubio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "synth.h"
#include "tuner/note.h"
#include "tuner/pitch.h"
#include "tuner/tuning.h"

namespace corvanta::tuner {
namespace {

// The middle reading of aubio's YIN over the sound from `from` seconds on.
double AubioReading(const std::vector<float>& sound, double rate, double from) {
  // At 48000 samples a second the buffer is about 85 ms, some seven periods of the low E's 82.41
  // Hz, and each hop is about 10.7 ms.
  constexpr unsigned kBuffer = 4096, kHop = 512;
  // What aubio's new_ functions make must go back through the matching del_ ones, whichever return
  // is taken.
  const std::unique_ptr<aubio_pitch_t, decltype(&del_aubio_pitch)> pitch(
      new_aubio_pitch("yin", kBuffer, kHop, static_cast<unsigned>(rate)), &del_aubio_pitch);
  aubio_pitch_set_unit(pitch.get(), "Hz");
  const std::unique_ptr<fvec_t, decltype(&del_fvec)> in(new_fvec(kHop), &del_fvec);
  const std::unique_ptr<fvec_t, decltype(&del_fvec)> out(new_fvec(1), &del_fvec);
  std::vector<double> readings;
  for (std::size_t at = 0; at + kHop <= sound.size(); at += kHop) {
    std::copy_n(sound.begin() + static_cast<std::ptrdiff_t>(at), kHop, in->data);
    aubio_pitch_do(pitch.get(), in.get(), out.get());
    // Earlier hops are still fed, so the detector has sound behind it, but not counted: at 48000
    // with 0.2 the first counted starts at sample 9728. Zero is aubio's answer for no pitch and
    // would pull the middle down.
    if (static_cast<double>(at) / rate >= from && out->data[0] > 0)
      readings.push_back(out->data[0]);
  }
  if (readings.empty()) return 0;
  // A few octave slips do not move the middle value; of an even count it is the upper of the two
  // in the middle.
  std::nth_element(readings.begin(), readings.begin() + readings.size() / 2, readings.end());
  return readings[readings.size() / 2];
}

// Takes the same hops, start and middle as AubioReading, so a difference comes from the detectors.
double OurReading(const std::vector<float>& sound, double rate, double from) {
  PitchTracker tracker(rate);
  std::vector<double> readings;
  for (std::size_t at = 0; at + 512 <= sound.size(); at += 512) {
    tracker.Feed(std::span(sound).subspan(at, 512));
    if (static_cast<double>(at) / rate >= from && tracker.Reading()) {
      readings.push_back(tracker.Reading()->hz);
    }
  }
  if (readings.empty()) return 0;
  std::nth_element(readings.begin(), readings.begin() + readings.size() / 2, readings.end());
  return readings[readings.size() / 2];
}

TEST(TunerAubioTest, TonesAndPlucksReadAsAubioReadsThem) {
  const double rate = 48000;
  for (const int string : kStandardTuning) {
    for (const int fret : {0, 5, 12}) {
      const double hz = NoteHz(string + fret);
      SCOPED_TRACE(NoteName(string + fret));
      const std::vector<float> tone = synth::Tone(hz, rate, 1.0);
      const double theirs = AubioReading(tone, rate, 0.2), ours = OurReading(tone, rate, 0.2);
      // aubio is held to the true pitch first, so a failure shows which side strayed. Ours, held
      // to aubio, may then be up to 2 cents from the truth.
      EXPECT_NEAR(CentsBetween(theirs, hz), 0, 1.0) << "aubio, a tone";
      EXPECT_NEAR(CentsBetween(ours, theirs), 0, 1.0) << "a tone";
      const std::vector<float> pluck = synth::Pluck(hz, rate, 1.5);
      const double theirPluck = AubioReading(pluck, rate, 0.2);
      const double ourPluck = OurReading(pluck, rate, 0.2);
      EXPECT_NEAR(CentsBetween(theirPluck, hz), 0, 3.0) << "aubio, a pluck";
      EXPECT_NEAR(CentsBetween(ourPluck, theirPluck), 0, 2.0) << "a pluck";
    }
  }
}

}  // namespace
}  // namespace corvanta::tuner
