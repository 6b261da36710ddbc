/*
 * Turns a written tuning into six MIDI notes and back, and finds the open string closest to a
 * frequency. The text is cut into words first, and their count must be right before the first one
 * is read. Each word then becomes a step within the octave, with or without an octave, and from
 * that a MIDI note. The first word that fails ends the reading with its error set and no tuning.
 */
#include "tuner/tuning.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tuner/note.h"

namespace corvanta::tuner {
namespace {

// A written note: its step within the octave and its octave if given.
struct Written {
  // Semitones above C. A sign can push it out of 0 to 11: Cb gives -1 and B# gives 12, so "Cb4"
  // comes out as 5 * 12 - 1 = 59, the same as B3.
  int step = 0;
  std::optional<int> octave;
};

// Reads "F#", "Bb", "D2", "C♯3", "E♭"; the error tells what it is not.
std::optional<Written> ReadNote(std::string_view word, std::string& error) {
  static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A to G
  const auto bad = [&] {
    error = "\"" + std::string(word) + "\" is not a note";
    return std::nullopt;
  };
  if (word.empty()) return bad();
  char letter = word[0];
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return bad();
  Written note{.step = kLetters[letter - 'A'], .octave = std::nullopt};
  std::string_view rest = word.substr(1);
  if (rest.starts_with("#")) {
    ++note.step;
    rest.remove_prefix(1);
  } else if (rest.starts_with("\u266F")) {
    ++note.step;
    // The sign is three bytes long in UTF-8, unlike the one-byte "#".
    rest.remove_prefix(3);
  } else if (rest.starts_with("b")) {
    --note.step;
    rest.remove_prefix(1);
  } else if (rest.starts_with("\u266D")) {
    --note.step;
    rest.remove_prefix(3);
  }
  if (!rest.empty()) {
    // Only one digit may be left here, so "F##" and "D10" are both refused.
    if (rest.size() != 1 || rest[0] < '0' || rest[0] > '8') return bad();
    note.octave = rest[0] - '0';
  }
  return note;
}

constexpr int kLowestNote = 12, kHighestNote = 119;

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

}  // namespace

TuningReading ParseTuning(std::string_view content) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < content.size()) {
    while (at < content.size() && Blank(content[at])) ++at;
    const std::size_t start = at;
    while (at < content.size() && !Blank(content[at])) ++at;
    if (at > start) words.push_back(content.substr(start, at - start));
  }
  TuningReading reading;
  if (words.size() != kStrings) {
    reading.error = "names " + std::to_string(words.size()) +
                    (words.size() == 1 ? " string" : " strings") + ", not " +
                    std::to_string(kStrings);
    return reading;
  }
  Tuning tuning{};
  for (std::size_t i = 0; i < kStrings; ++i) {
    const std::optional<Written> note = ReadNote(words[i], reading.error);
    if (!note) return reading;
    if (note->octave) {
      // MIDI counts C0 as 12, hence the octave plus one: "D2" is 3 * 12 + 2 = 38.
      tuning[i] = (*note->octave + 1) * 12 + note->step;
      // (As its text writes it again: C0 to B8.)
      if (tuning[i] < kLowestNote || tuning[i] > kHighestNote) {
        reading.error = "\"" + std::string(words[i]) + "\" is out of a guitar's range";
        return reading;
      }
    } else {
      // The octave nearest the standard string; of two as near (a tritone
      // away), the lower: a string is tuned down more often than up.
      const int standard = kStandardTuning[i];
      // 0 stands for "none yet"; no candidate can equal it, as the smallest is 11 (Cb in octave
      // 0). For "D" on the lowest string (40) the near candidates are 38 and 50, and 38 wins. "Bb"
      // there gives 34 and 46, both 6 away, and the strict comparison keeps the earlier, lower
      // one.
      int best = 0;
      for (int octave = 0; octave <= 7; ++octave) {
        const int midi = (octave + 1) * 12 + note->step;
        if (best == 0 || std::abs(midi - standard) < std::abs(best - standard)) best = midi;
      }
      tuning[i] = best;
    }
  }
  reading.tuning = tuning;
  return reading;
}

std::string TuningText(const Tuning& tuning) {
  std::string text;
  for (const int midi : tuning) {
    if (!text.empty()) text += ' ';
    text += NoteName(midi);
  }
  return text;
}

std::size_t NearestString(const Tuning& tuning, double hz) {
  std::size_t nearest = 0;
  double least = -1;
  for (std::size_t i = 0; i < tuning.size(); ++i) {
    const double off = std::abs(CentsBetween(hz, NoteHz(tuning[i])));
    // A negative `least` marks the first pass; on a tie the lower string stays.
    if (least < 0 || off < least) {
      least = off;
      nearest = i;
    }
  }
  return nearest;
}

}  // namespace corvanta::tuner
