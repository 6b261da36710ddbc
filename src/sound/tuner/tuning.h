#pragma once

// A guitar's tuning: its six open strings from the lowest, as MIDI notes.
// A lesson's page names another than the standard one in its head:
//   <meta name="guitar-tuning" content="D A D G B E">
// Each string is a note's letter, a sharp or a flat ("F#", "Bb", also "♯"
// and "♭") and, if wanted, its octave ("D2"); without an octave each string
// is taken in the octave nearest the standard tuning's string, so "D A D G
// B E" is drop D and "Eb Ab Db Gb Bb Eb" a half step down.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::tuner {

inline constexpr std::size_t kStrings = 6;
using Tuning = std::array<int, kStrings>;

// E2 A2 D3 G3 B3 E4.
inline constexpr Tuning kStandardTuning = {40, 45, 50, 55, 59, 64};

// The meta's name.
inline constexpr std::string_view kTuningMetaName = "guitar-tuning";

struct TuningReading {
  std::optional<Tuning> tuning;
  // Why it cannot be read, for the checker: "names 5 strings, not 6",
  // "\"H\" is not a note".
  std::string error;
};
TuningReading ParseTuning(std::string_view content);

// "D2 A2 D3 G3 B3 E4".
std::string TuningText(const Tuning& tuning);

// The string whose open note is nearest `hz` (0 the lowest), by cents.
std::size_t NearestString(const Tuning& tuning, double hz);

}  // namespace corvanta::tuner
