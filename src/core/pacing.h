#pragma once

#include <chrono>
#include <optional>

namespace corvanta {

// How often the page views follow the lesson list while its selection
// races: a held arrow key moves it thirty rows a second, and a page sent
// each time would only be thrown away by the next one, each leaving its
// garbage in the engine.
inline constexpr std::chrono::milliseconds kPagePace{100};

// How long a lesson chosen at `now` waits before its pages are sent: not
// at all when the last pages went out at least `pace` ago (or none have),
// otherwise until `pace` after them. Whatever is chosen by then is what is
// sent, so the views always end on the last lesson chosen.
inline std::chrono::milliseconds PageDelay(
    std::chrono::steady_clock::time_point now,
    std::optional<std::chrono::steady_clock::time_point> lastSent,
    std::chrono::milliseconds pace = kPagePace) {
  if (!lastSent || now < *lastSent || now - *lastSent >= pace) return std::chrono::milliseconds(0);
  return std::chrono::ceil<std::chrono::milliseconds>(*lastSent + pace - now);
}

// The page views following the lesson list at that pace. The window tells
// it of each choice and when its one timer runs out; it answers what to do
// and which row's pages go out, so that the rule is the same wherever it is
// driven from.
class PagePacer {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Step {
    kSendNow,     // send the chosen row's pages now (Send)
    kStartTimer,  // start the timer for `wait`, then Send
    kKeepWaiting  // the running timer will send the chosen row
  };
  struct Answer {
    Step step;
    std::chrono::milliseconds wait{0};
  };

  Answer Choose(int row, Clock::time_point now) {
    chosen_ = row;
    const std::chrono::milliseconds wait =
        PageDelay(now, sentOnce_ ? std::optional(lastSent_) : std::nullopt, pace_);
    if (wait.count() == 0) return {Step::kSendNow};
    if (timerRunning_) return {Step::kKeepWaiting};
    timerRunning_ = true;
    return {Step::kStartTimer, wait};
  }

  // The pages go out now, at once or because the timer ran out: the row
  // last chosen (also when the selection has been left since, so the views
  // end on the last lesson chosen), or -1 before any choice.
  int Send(Clock::time_point now) {
    timerRunning_ = false;
    if (chosen_ < 0) return -1;
    lastSent_ = now;
    sentOnce_ = true;
    return chosen_;
  }

  explicit PagePacer(std::chrono::milliseconds pace = kPagePace) : pace_(pace) {}

 private:
  std::chrono::milliseconds pace_;
  int chosen_ = -1;
  // Not an optional: GCC 12 at -O3 takes a disengaged one for unset.
  Clock::time_point lastSent_{};
  bool sentOnce_ = false;
  bool timerRunning_ = false;
};

}  // namespace corvanta
