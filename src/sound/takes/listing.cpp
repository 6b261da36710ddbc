/*
 * Words a take as one list row and picks a lesson's takes out of the full list; both picks rely on
 * that list being oldest first, one by walking it backwards, the other by letting later matches
 * replace earlier ones.
 */
#include "takes/listing.h"

#include <cmath>

#include "practice/calendar.h"
#include "practice/texts.h"
#include "takes/names.h"

namespace corvanta::takes {

std::string TakeRowText(const Take& take, FileState state) {
  // Rounded before it is split into minutes and seconds, so 59.6 becomes 60 and reads "1:00", not
  // "0:60".
  const long seconds = std::lround(take.seconds);
  const std::string length = std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                             std::to_string(seconds % 60);
  std::string text = practice::DayText(take.day) + " \u00b7 " + TakeSpanText(take) + " \u00b7 " +
                     std::to_string(take.speed) + "\u00a0% \u00b7 " + length + "\u00a0long";
  if (state == FileState::kMissing) text += practice::texts::kTakeFileMissing;
  if (state == FileState::kDamaged) text += practice::texts::kTakeFileDamaged;
  return text;
}

std::vector<Take> LessonTakesNewestFirst(const std::vector<Take>& all, const std::string& lesson) {
  std::vector<Take> theirs;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->lesson == lesson) theirs.push_back(*it);
  }
  return theirs;
}

std::optional<Take> LastTakeToHear(const std::vector<Take>& all, const std::string& lesson,
                                   const std::optional<practice::Span>& looping) {
  std::optional<Take> last;
  for (const Take& take : all) {
    // With no loop, any take of the lesson that has a span matches; with one, its span must be
    // equal at both ends.
    if (take.lesson == lesson && take.span && (!looping || take.span == looping)) last = take;
  }
  return last;
}

bool PassIsTheTakes(bool inTurn, int pass) { return !inTurn || pass % 2 == 0; }

}  // namespace corvanta::takes
