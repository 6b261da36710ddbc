/*
 * Turns a pitch and a tuning into what the tuner displays; the string names are filled in first,
 * so they are there in silence too.
 */
#include "tuner/view.h"

#include <cmath>

#include "tuner/note.h"

namespace corvanta::tuner {

View ViewOf(const std::optional<Pitch>& pitch, const Tuning& tuning) {
  View view;
  for (std::size_t i = 0; i < kStrings; ++i) view.strings[i] = NoteName(tuning[i]);
  const std::optional<NoteReading> note = pitch ? NearestNote(pitch->hz) : std::nullopt;
  // No pitch and a pitch without a note end alike, with no string lit.
  if (!note) {
    view.said = kListening;
    return view;
  }
  view.hearing = true;
  view.note = NoteName(note->midi);
  view.cents = static_cast<int>(std::lround(note->cents));
  view.said = SpokenReading(*note);
  view.lit = static_cast<int>(NearestString(tuning, pitch->hz));
  return view;
}

}  // namespace corvanta::tuner
