#pragma once

#include <chrono>
#include <optional>

namespace corvanta::practice {

// Counts practice time: while the lesson's video plays, or stands in a
// pause between passes (of which the page tells nothing: it still plays as
// far as the program knows), and the window is not minimised. Past
// kLongestSilence after the page's last report nothing counts: a machine
// asleep or an engine that stopped answering is no practice.
class PracticeCounter {
 public:
  using Moment = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::seconds kLongestSilence{10};

  // The page told that the video plays (or not).
  void Playing(bool playing, Moment now);
  void Minimised(bool minimised, Moment now);
  // The seconds counted since the last time, up to `now`.
  double Take(Moment now);

 private:
  void Count(Moment now);
  bool playing_ = false;
  bool minimised_ = false;
  std::optional<Moment> since_;  // counted up to here
  Moment lastReport_{};
  double counted_ = 0;
};

}  // namespace corvanta::practice
