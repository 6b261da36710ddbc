#pragma once

// A take's file name tells a teacher it is sent to what it is: the
// lesson (its page's name), the section, the day and the speed, in characters every system
// and mail program keeps ("lesson03_0m12.0s-0m20.0s_2027-01-04_80pct.wav";
// "lesson03_from-1m05.0s_…" for a take begun by hand), and a number when
// the same has been recorded before that day ("…_80pct_2.wav").
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "takes/take.h"

namespace corvanta::takes {

// The name for `take` (its lesson, span or start, day and speed) that
// `taken` does not know yet.
std::string TakeFileName(const Take& take, const std::function<bool(const std::string&)>& taken);

// Whether `name` is one the program could have given: letters, digits,
// '-', '_' and '.' (never two dots together), not beginning with '.',
// ending in ".wav", at most 200
// characters. Only such a name, read from the database, is ever joined to
// the takes' folder.
bool IsTakeFileName(std::string_view name);

// "0:12–0:20", or "from 1:05" for a take begun by hand, as the list shows
// it.
std::string TakeSpanText(const Take& take);

}  // namespace corvanta::takes
