#pragma once

#include <chrono>

namespace corvanta::practice {

// How long after a change the log and the progress are written while a
// lesson plays: every 5 s, and never so often that writing takes more than
// half a percent of the time (the program's share of a core while a video
// plays is what a student's machine has to spare), and never more than
// kLongestWriteDelay after a change. `lastWrite` is how long the last
// writing took.
inline constexpr std::chrono::milliseconds kWriteEvery{5000};
inline constexpr std::chrono::milliseconds kLongestWriteDelay{30000};
std::chrono::milliseconds WriteDelay(std::chrono::microseconds lastWrite);

}  // namespace corvanta::practice
