#pragma once

// What the tuner over the video shows of a reading: the note, how many
// cents off (the needle, from -50 to +50), the same in words for a screen
// reader, and the lesson's six strings with the one nearest lit.
#include <array>
#include <optional>
#include <string>

#include "tuner/pitch.h"
#include "tuner/tuning.h"

namespace corvanta::tuner {

inline constexpr const char* kListening = "Listening: play a string";

struct View {
  bool hearing = false;  // a note is heard
  std::string note;      // "A2"; "" while nothing is heard
  int cents = 0;
  std::string said;  // "A2, 3 cents flat", or kListening
  std::array<std::string, kStrings> strings;
  int lit = -1;  // the string nearest the note (0 the lowest); -1 for none
  bool operator==(const View&) const = default;
};

View ViewOf(const std::optional<Pitch>& pitch, const Tuning& tuning);

}  // namespace corvanta::tuner
