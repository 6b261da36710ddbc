/*
 * Checks the tuner from both ends: tables of frequencies and tuning texts go through the note,
 * tuning and view functions, and synthesized sound goes through the pitch detector. The sound
 * tests give DetectPitch a single window of WindowFor(rate) samples, or feed a PitchTracker piece
 * by piece and look at the reading it holds. The tests share no state and may run in any order,
 * but several get their tunings from ParseTuning, so a fault there fails them as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "synth.h"
#include "tuner/note.h"
#include "tuner/pitch.h"
#include "tuner/tuning.h"
#include "tuner/view.h"

namespace corvanta::tuner {
namespace {

TEST(TunerNoteTest, TheNearestNoteAndItsCents) {
  struct Case {
    double hz;
    const char* name;
    double cents;
  };
  // 113 Hz is 69 + 12 * log2(113 / 440) = 45.466 on the MIDI scale: note 45, A2, and 46.57 cents
  // over. 8.1758 and 12543.85 Hz are notes 0 and 127, the two ends that must still read.
  const Case cases[] = {
      {110.0, "A2", 0},     {440.0, "A4", 0},      {82.4069, "E2", 0},   {329.628, "E4", 0},
      {113.0, "A2", 46.57}, {107.0, "A2", -47.87}, {116.541, "A#2", 0},  {261.626, "C4", 0},
      {8.1758, "C-1", 0},   {12543.85, "G9", 0},   {111.0, "A2", 15.67}, {108.0, "A2", -31.77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    const std::optional<NoteReading> note = NearestNote(c.hz);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(NoteName(note->midi), c.name);
    EXPECT_NEAR(note->cents, c.cents, 0.02);
    EXPECT_LE(std::abs(note->cents), 50.0);
  }
  // 1 Hz would be note -36 and 1e6 Hz note 203, both off the MIDI scale; the others have no usable
  // logarithm to round to a note.
  for (const double hz : {0.0, -110.0, double(NAN), double(INFINITY), 1e6, 1.0}) {
    EXPECT_FALSE(NearestNote(hz).has_value()) << hz;
  }
}

TEST(TunerNoteTest, AReadingAsAScreenReaderSaysIt) {
  struct Case {
    int midi;
    double cents;
    const char* said;
  };
  // Cents are rounded before the words are chosen: 0.4 and -0.49 become 0 and so "in tune", 1
  // takes the singular, and -12.5 goes away from zero to 13. 49.6 is said as 50 but stays with its
  // own note.
  const Case cases[] = {
      {45, -3.2, "A2, 3 cents flat"},    {64, 1.0, "E4, 1 cent sharp"},
      {50, 0.4, "D3, in tune"},          {50, -0.49, "D3, in tune"},
      {61, 49.6, "C#4, 50 cents sharp"}, {40, -12.5, "E2, 13 cents flat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpokenReading({.midi = c.midi, .cents = c.cents}), c.said);
  }
}

TEST(TunerTuningTest, TuningsAsPagesNameThem) {
  struct Case {
    const char* content;
    Tuning tuning;
  };
  // A letter without an octave takes the one nearest the standard string in its place: D on the
  // low E (40) is 38, two semitones off, not 50. Case, commas, line ends and the Unicode sharp and
  // flat signs make no difference. B#7 is a semitone above B7, so 108, not a note of octave 7's
  // start.
  const Case cases[] = {
      {"E A D G B E", kStandardTuning},
      {"D A D G B E", {38, 45, 50, 55, 59, 64}},
      {"Eb Ab Db Gb Bb Eb", {39, 44, 49, 54, 58, 63}},
      {"E\u266D A\u266D D\u266D G\u266D B\u266D E\u266D", {39, 44, 49, 54, 58, 63}},
      {"C G C F A D", {36, 43, 48, 53, 57, 62}},
      {"D2 A2 D3 F#3 A3 D4", {38, 45, 50, 54, 57, 62}},
      {"d a d g a d", {38, 45, 50, 55, 57, 62}},
      {"  D,A,D,G,B,E\n", {38, 45, 50, 55, 59, 64}},
      // A tritone from the standard string either way: the lower.
      {"A# A D G B E", {34, 45, 50, 55, 59, 64}},
      // Written octaves are taken as written, however far.
      {"E1 A2 D3 G3 B3 E5", {28, 45, 50, 55, 59, 76}},
      {"F\u266F A D G B E", {42, 45, 50, 55, 59, 64}},
      {"C0 A D G B B#7", {12, 45, 50, 55, 59, 108}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const TuningReading reading = ParseTuning(c.content);
    EXPECT_EQ(reading.error, "");
    ASSERT_TRUE(reading.tuning.has_value());
    EXPECT_EQ(*reading.tuning, c.tuning) << TuningText(*reading.tuning);
  }
  EXPECT_EQ(TuningText(kStandardTuning), "E2 A2 D3 G3 B3 E4");
}

TEST(TunerTuningTest, ATuningThatCannotBeReadSaysWhy) {
  struct Case {
    const char* content;
    const char* error;
  };
  // Three kinds of refusal: a wrong count, a word that does not parse, and a note that parses but
  // lies too far out. Cb0 is 11, one below the C0 (12) that is accepted, while E9 and E-1 fail
  // already as words. The last row ends in a lone first byte of a UTF-8 pair, which must be
  // refused and quoted back unchanged.
  const Case cases[] = {
      {"", "names 0 strings, not 6"},
      {"D", "names 1 string, not 6"},
      {"D A D G B", "names 5 strings, not 6"},
      {"E A D G B E A", "names 7 strings, not 6"},
      {"D A D G B H", "\"H\" is not a note"},
      {"D A D G B E9", "\"E9\" is not a note"},
      {"D## A D G B E", "\"D##\" is not a note"},
      {"D A D G B E-1", "\"E-1\" is not a note"},
      {"Cb0 A D G B E", "\"Cb0\" is out of a guitar's range"},
      {"B#8 A D G B E", "\"B#8\" is out of a guitar's range"},
      {"drop-d a d g b e", "\"drop-d\" is not a note"},
      {"D A D G B \xC3", "\"\xC3\" is not a note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const TuningReading reading = ParseTuning(c.content);
    EXPECT_FALSE(reading.tuning.has_value());
    EXPECT_EQ(reading.error, c.error);
  }
}

TEST(TunerTuningTest, TheStringNearestASound) {
  struct Case {
    double hz;
    std::size_t string;
  };
  // 94 and 97 Hz stand on either side of the turn from E2 to A2, which in pitch lies near 95.2 Hz.
  // Sounds beyond the outer strings, 70 and 1000 Hz, go to the end ones.
  const Case cases[] = {{110, 1}, {82, 0},  {70, 0},   {330, 5}, {240, 4},
                        {150, 2}, {200, 3}, {1000, 5}, {94, 0},  {97, 1}};
  for (const Case& c : cases) EXPECT_EQ(NearestString(kStandardTuning, c.hz), c.string) << c.hz;
  const Tuning dropD = *ParseTuning("D A D G B E").tuning;
  EXPECT_EQ(NearestString(dropD, 73.4), 0u);
}

TEST(TunerViewTest, WhatTheTunerShowsOfAReading) {
  const Tuning dropD = *ParseTuning("D A D G B E").tuning;
  // No pitch still gives a full view: the strings keep their names, and -1 stands for no string
  // lit, since 0 is the lowest string.
  const View listening = ViewOf(std::nullopt, dropD);
  EXPECT_FALSE(listening.hearing);
  EXPECT_EQ(listening.said, kListening);
  EXPECT_EQ(listening.lit, -1);
  EXPECT_EQ(listening.strings,
            (std::array<std::string, kStrings>{"D2", "A2", "D3", "G3", "B3", "E4"}));
  struct Case {
    double hz;
    const char* note;
    int cents;
    const char* said;
    int lit;
  };
  // The note comes from the sound alone and the lit string from the tuning, so 880 Hz is A5 in
  // tune while the E4 string lights. The cents are whole: 330.5 Hz is 4.57 above E4 and shows 5.
  const Case cases[] = {
      {73.416, "D2", 0, "D2, in tune", 0},
      {82.41, "E2", 0, "E2, in tune", 0},  // nearer D2's string than A2's
      {108.0, "A2", -32, "A2, 32 cents flat", 1},
      {330.5, "E4", 5, "E4, 5 cents sharp", 5},
      {880.0, "A5", 0, "A5, in tune", 5},
  };
  for (const Case& c : cases) {
    const View view = ViewOf(Pitch{.hz = c.hz, .clarity = 0.9}, dropD);
    EXPECT_TRUE(view.hearing);
    EXPECT_EQ(view.note, c.note);
    EXPECT_EQ(view.cents, c.cents) << c.hz;
    EXPECT_EQ(view.said, c.said);
    EXPECT_EQ(view.lit, c.lit) << c.hz;
  }
}

// A missing pitch becomes a distance no tolerance admits, so a check with EXPECT_NEAR fails
// plainly instead of reading an empty optional.
double Cents(const std::optional<Pitch>& pitch, double hz) {
  return pitch ? CentsBetween(pitch->hz, hz) : 1e9;
}

TEST(TunerPitchTest, ASteadyToneReadsWithinACent) {
  for (const double rate : {44100.0, 48000.0}) {
    for (const double hz : {65.41, 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 659.26, 1318.5}) {
      SCOPED_TRACE(std::to_string(rate) + " " + std::to_string(hz));
      const std::vector<float> tone = synth::Tone(hz, rate, 0.2);
      // The window must fit in the 0.2 s of tone, as a span's first() may not ask for more than it
      // holds.
      const std::optional<Pitch> pitch = DetectPitch(std::span(tone).first(WindowFor(rate)), rate);
      EXPECT_NEAR(Cents(pitch, hz), 0, 1.0);
      ASSERT_TRUE(pitch.has_value());
      EXPECT_GT(pitch->clarity, 0.95);
    }
  }
}

TEST(TunerPitchTest, AStrongOvertoneIsNotTakenForTheNote) {
  // The low strings sound their octave louder than their note.
  const double rate = 48000;
  for (const double hz : {82.41, 110.0, 146.83}) {
    const std::vector<float> tone = synth::Tone(hz, rate, 0.2, 0.5, 3.0);
    const std::optional<Pitch> pitch = DetectPitch(std::span(tone).first(WindowFor(rate)), rate);
    // Taking the octave for the note would be 1200 cents out, so the one-cent limit catches it.
    EXPECT_NEAR(Cents(pitch, hz), 0, 1.0) << hz;
  }
}

TEST(TunerPitchTest, SilenceHissAndNoiseAreNoNote) {
  const double rate = 48000;
  const std::size_t window = WindowFor(rate);
  const std::vector<float> silence = synth::Silence(rate, 0.2);
  EXPECT_FALSE(DetectPitch(std::span(silence).first(window), rate).has_value());
  const std::vector<float> hiss = synth::WhiteNoise(rate, 0.2, 0.002);
  EXPECT_FALSE(DetectPitch(std::span(hiss).first(window), rate).has_value());
  // Noise this strong cannot be turned away for being faint, as the hiss could; it has to fail for
  // having no steady period.
  const std::vector<float> noise = synth::WhiteNoise(rate, 0.2, 0.8);
  EXPECT_FALSE(DetectPitch(std::span(noise).first(window), rate).has_value());
  // Too short a window, a window of nothing, no rate: no reading, no fault.
  EXPECT_FALSE(DetectPitch(std::span(silence).first(window / 2), rate).has_value());
  EXPECT_FALSE(DetectPitch({}, rate).has_value());
  // A tone that reads well with sound arguments, so the refusals below come from the zero rate and
  // the crossed limits.
  const std::vector<float> tone = synth::Tone(110, rate, 0.2);
  EXPECT_FALSE(DetectPitch(tone, 0).has_value());
  EXPECT_FALSE(DetectPitch(tone, rate, {.lowestHz = 200, .highestHz = 100}).has_value());
}

// Each open string plucked after a moment's silence: the tracker reads its
// note within 3 cents by half a second after the pluck, and holds it.
TEST(TunerPitchTest, APluckedStringReadsItsNoteWithinHalfASecond) {
  const double rate = 48000;
  const Tuning tunings[] = {kStandardTuning, *ParseTuning("D A D G B E").tuning,
                            *ParseTuning("C G C F A D").tuning};
  for (const Tuning& tuning : tunings) {
    for (const int string : tuning) {
      const double hz = NoteHz(string);
      SCOPED_TRACE(NoteName(string));
      // A new tracker for each string, so that no reading held from the string before can pass for
      // this one's.
      PitchTracker tracker(rate);
      const std::vector<float> before = synth::Silence(rate, 0.3);
      tracker.Feed(before);
      EXPECT_FALSE(tracker.Reading().has_value()) << "silence is no note";
      const std::vector<float> pluck = synth::Pluck(hz, rate, 1.5, static_cast<unsigned>(string));
      const std::size_t half = static_cast<std::size_t>(rate * 0.5);
      tracker.Feed(std::span(pluck).first(half));
      ASSERT_TRUE(tracker.Reading().has_value());
      EXPECT_NEAR(Cents(tracker.Reading(), hz), 0, 3.0);
      EXPECT_EQ(NearestNote(tracker.Reading()->hz)->midi, string);
      // It holds while the string rings.
      for (std::size_t at = half; at + 2400 <= pluck.size(); at += 2400) {
        // Pieces of 50 ms follow on from the first half second without a gap or overlap. A reading
        // dropped while the string rings fails here too, through the 1e9 of Cents.
        tracker.Feed(std::span(pluck).subspan(at, 2400));
        EXPECT_NEAR(Cents(tracker.Reading(), hz), 0, 3.0) << static_cast<double>(at) / rate << " s";
      }
    }
  }
}

TEST(TunerPitchTest, TheTrackerTakesSoundInPiecesOfAnySize) {
  const double rate = 44100;
  const std::vector<float> tone = synth::Tone(110, rate, 0.5);
  PitchTracker whole(rate), bits(rate);
  EXPECT_TRUE(whole.Feed(tone));
  for (std::size_t at = 0; at < tone.size(); at += 7) {
    // The last piece is cut to what is left, as a subspan may not run past the end.
    bits.Feed(std::span(tone).subspan(at, std::min<std::size_t>(7, tone.size() - at)));
  }
  ASSERT_TRUE(whole.Reading() && bits.Reading());
  // Equal to within a few units in the last place, which asks that the analysis fall on the same
  // samples however the sound was cut up.
  EXPECT_DOUBLE_EQ(whole.Reading()->hz, bits.Reading()->hz);
  EXPECT_EQ(whole.Fed(), tone.size());
  // Samples out of range or not numbers are taken as the nearest or as
  // silence, never as a fault.
  std::vector<float> odd = synth::Tone(110, rate, 0.3, 2.0);
  // One NaN let into a sum makes the whole sum NaN, so the tracker has to replace it before any
  // analysis to have a reading at the end.
  odd[100] = NAN;
  odd[200] = INFINITY;
  PitchTracker tracker(rate);
  tracker.Feed(odd);
  EXPECT_TRUE(tracker.Reading().has_value());
}

}  // namespace
}  // namespace corvanta::tuner
