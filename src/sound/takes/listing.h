#pragma once

// What the student is shown of the takes and which of them is heard: the
// lesson's list, newest first, each row as a screen reader reads it; the
// take Shift+R starts with; and, heard in turn, whose each pass is.
#include <optional>
#include <string>
#include <vector>

#include "takes/folder.h"
#include "takes/take.h"

namespace corvanta::takes {

// "2027-01-04 · 0:12–0:20 · 80 % · 0:08 long", with " (file missing)" or
// " (file damaged)" when its file is not as kept.
std::string TakeRowText(const Take& take, FileState state);

// The takes of `lesson` among `all` (kept oldest first), newest first.
std::vector<Take> LessonTakesNewestFirst(const std::vector<Take>& all, const std::string& lesson);

// The take Shift+R hears: the newest of the section that loops, or with
// none looping, the newest of any section of the lesson. Takes begun by
// hand have no pass to be heard over.
std::optional<Take> LastTakeToHear(const std::vector<Take>& all, const std::string& lesson,
                                   const std::optional<practice::Span>& looping);

// Heard in turn, the first pass is the lesson's, then the take's, and so
// on; heard alone, every pass is the take's. `pass` counts from 1.
bool PassIsTheTakes(bool inTurn, int pass);

}  // namespace corvanta::takes
