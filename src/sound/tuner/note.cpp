/*
 * Converts between frequencies, MIDI numbers and names, and puts a reading into words; NearestNote
 * rounds on a scale of semitones and keeps the remainder as cents.
 */
#include "tuner/note.h"

#include <cmath>

namespace corvanta::tuner {
namespace {

constexpr const char* kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                    "F#", "G",  "G#", "A",  "A#", "B"};

}  // namespace

// Twelve steps double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
double NoteHz(int midi) { return 440.0 * std::exp2((midi - 69) / 12.0); }

double CentsBetween(double hz, double reference) { return 1200.0 * std::log2(hz / reference); }

std::optional<NoteReading> NearestNote(double hz) {
  if (!std::isfinite(hz) || !(hz > 0)) return std::nullopt;
  const double steps = 12.0 * std::log2(hz / 440.0) + 69.0;
  const double nearest = std::round(steps);
  if (nearest < 0 || nearest > 127) return std::nullopt;
  const int midi = static_cast<int>(nearest);
  return NoteReading{.midi = midi, .cents = CentsBetween(hz, NoteHz(midi))};
}

std::string NoteName(int midi) {
  // Integer division drops toward zero, so negative numbers are shifted by 11 to round down: -1
  // gives -12 / 12 - 1 = -2, and with step 11 the name is "B-2".
  const int octave = (midi >= 0 ? midi / 12 : (midi - 11) / 12) - 1;
  const int step = ((midi % 12) + 12) % 12;
  return kNames[step] + std::to_string(octave);
}

std::string SpokenReading(const NoteReading& reading) {
  // Rounded before the words are chosen, so 0.4 reads "in tune" and -1.2 reads "1 cent flat".
  const long cents = std::lround(reading.cents);
  std::string said = NoteName(reading.midi) + ", ";
  if (cents == 0) return said + "in tune";
  const long off = cents < 0 ? -cents : cents;
  said += std::to_string(off) + (off == 1 ? " cent " : " cents ");
  return said + (cents < 0 ? "flat" : "sharp");
}

}  // namespace corvanta::tuner
