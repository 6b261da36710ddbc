#pragma once

// The practice rules: how the speed steps, how a loop is marked, how the
// speed trainer climbs, and when a lesson's video picks up where the
// student left it or counts as watched. Plain values in, plain values out:
// the page's script only carries the answers out. (The script holds the
// loop between its marks on a timer of its own, since only the page sees
// the video often enough; it reports each pass.)
#include <optional>

namespace corvanta::practice {

// Speeds in whole percent.
inline constexpr int kSlowest = 25;
inline constexpr int kFastest = 200;
inline constexpr int kNormal = 100;
inline constexpr int kSpeedStep = 5;

int Slower(int percent);  // 5 points down, never under kSlowest
int Faster(int percent);  // 5 points up, never over kFastest
// A speed read back from a file or a page: on the ladder, within bounds.
int ClampSpeed(int percent);

// An A-B loop, marked with one key: the first press marks the start, the
// second the end (and the loop begins), the third clears it.
struct Loop {
  std::optional<double> start = {};  // seconds
  std::optional<double> end = {};    // set only together with start
  bool Looping() const { return start && end; }
  bool operator==(const Loop&) const = default;
};

// The loop after the key is pressed at `position`. A second mark before the
// first makes the earlier one the start; a second mark at the first's
// place (a loop of no length) is not taken.
Loop PressLoopKey(const Loop& loop, double position);

// Two marks closer than this make no loop.
inline constexpr double kShortestLoopSeconds = 0.25;

// The speed trainer: each completed pass raises the speed by a step until
// it reaches normal speed; a speed at or above normal is left as it is.
int TrainerSpeedAfterPass(int percent);

// One frame back or forward while paused, at the video's frame rate (30 a
// second when it is not known).
double FrameStep(std::optional<double> framesPerSecond);

// Picking up where the student left off: from `position` when it is at
// least 5 s in and before the last 5 % of the video.
inline constexpr double kResumeFromSeconds = 5.0;
bool ShouldResume(double position, std::optional<double> duration);

// Watched: the video reached 90 % of its length, or its end.
bool CountsAsWatched(double position, std::optional<double> duration, bool ended);

}  // namespace corvanta::practice
