#pragma once

// Notes as a tuner names them: equal temperament from A4 = 440 Hz, each
// note by its MIDI number (A4 is 69), named with sharps ("A2", "C#3").
#include <optional>
#include <string>

namespace corvanta::tuner {

struct NoteReading {
  int midi = 0;
  // How far the sound is from the note: -50 (flat) to +50 (sharp).
  double cents = 0;
};

double NoteHz(int midi);
// Cents from `reference` to `hz` (positive: `hz` is higher).
double CentsBetween(double hz, double reference);
// The note nearest `hz`, or none for a frequency that is not one (zero,
// negative, not finite, or outside MIDI's notes 0 to 127).
std::optional<NoteReading> NearestNote(double hz);

// "A2", "C#3", "B-1".
std::string NoteName(int midi);
// A reading as a screen reader says it: "A2, 3 cents flat", "E4, 1 cent
// sharp", "D3, in tune" (within half a cent).
std::string SpokenReading(const NoteReading& reading);

}  // namespace corvanta::tuner
