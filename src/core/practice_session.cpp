/*
 * Keeps one lesson's practice state and turns each input into the Command the page must carry out.
 * The constructor takes the saved progress and Restore sends it to a freshly loaded page; after
 * that, key presses, finished loop passes and video reports update the same progress_, which
 * Progress() hands back for saving. Whether the trainer is on is kept apart from that progress, so
 * it isn't part of what is saved. An empty Command means the page has nothing to change.
 */
#include "core/practice_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace corvanta::practice {

namespace {

constexpr std::pair<char, Key> kKeys[] = {
    {'[', Key::kSlower},       {']', Key::kFaster},       {'\b', Key::kNormalSpeed},
    {'l', Key::kLoop},         {'t', Key::kTrainer},      {'h', Key::kMirror},
    {',', Key::kFrameBack},    {'.', Key::kFrameForward}, {'k', Key::kPlayPause},
    {'0', Key::kFromTheStart}, {'w', Key::kWatched},
};

}  // namespace

std::optional<Key> KeyOf(char c) {
  for (const auto& [character, key] : kKeys) {
    if (character == c) return key;
  }
  return std::nullopt;
}

std::string Clock(double seconds) {
  // Rounding down first keeps the clock from running ahead: 65.9 shows as 1:05, not 1:06. Negative
  // and non-finite values show as 0:00.
  const long total = std::isfinite(seconds) && seconds > 0 ? std::lround(std::floor(seconds)) : 0;
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

Session::Session(LessonProgress start) : progress_(std::move(start)) {
  progress_.speed = ClampSpeed(progress_.speed);
}

Command Session::Restore() const {
  Command command{.speed = progress_.speed,
                  .loop = progress_.loop,
                  .trainer = false,
                  .mirrored = progress_.mirrored,
                  .watched = progress_.watched};
  if (ShouldResume(progress_.position, progress_.duration)) {
    command.seekTo = progress_.position;
    command.note =
        "Continuing from " + Clock(progress_.position) + ": press 0 to start from the beginning";
  }
  return command;
}

// Settings change here first and the command then carries the new value, so the page is told the
// resulting state rather than to toggle its own.
Command Session::Press(Key key, const VideoReport& video) {
  switch (key) {
    case Key::kSlower:
      progress_.speed = Slower(progress_.speed);
      return {.speed = progress_.speed};
    case Key::kFaster:
      progress_.speed = Faster(progress_.speed);
      return {.speed = progress_.speed};
    case Key::kNormalSpeed:
      progress_.speed = kNormal;
      return {.speed = progress_.speed};
    case Key::kLoop:
      progress_.loop = PressLoopKey(progress_.loop, video.position);
      // The video jumps to the start only once the loop is running; setting a first mark or
      // clearing the marks leaves it where it is.
      if (progress_.loop.Looping())
        return {.loop = progress_.loop, .seekTo = *progress_.loop.start};
      return {.loop = progress_.loop};
    case Key::kTrainer:
      trainer_ = !trainer_;
      return {.trainer = trainer_};
    case Key::kMirror:
      progress_.mirrored = !progress_.mirrored;
      return {.mirrored = progress_.mirrored};
    case Key::kFrameBack:
    case Key::kFrameForward:
      // Stepping applies to a paused video only; while it plays, the key does nothing.
      if (!video.paused) return {};
      return {.seekBy = (key == Key::kFrameBack ? -1 : 1) * FrameStep(std::nullopt)};
    case Key::kPlayPause:
      return {.play = video.paused};
    case Key::kFromTheStart:
      progress_.position = 0;
      return {.seekTo = 0.0};
    case Key::kWatched:
      progress_.watched = !progress_.watched;
      return {.watched = progress_.watched};
  }
  return {};
}

Command Session::PassCompleted() {
  if (!trainer_) return {};
  const int speed = TrainerSpeedAfterPass(progress_.speed);
  // When the step leaves the speed as it was, no command is sent.
  if (speed == progress_.speed) return {};
  progress_.speed = speed;
  return {.speed = speed};
}

Command Session::Report(const VideoReport& video) {
  // An unusable position or duration leaves the last good one in place.
  if (std::isfinite(video.position) && video.position >= 0) progress_.position = video.position;
  if (video.duration && std::isfinite(*video.duration) && *video.duration > 0) {
    progress_.duration = video.duration;
  }
  // Reports can only set the mark, and do so once; taking it back is left to the kWatched key.
  if (!progress_.watched && CountsAsWatched(video.position, video.duration, video.ended)) {
    progress_.watched = true;
    return {.watched = true};
  }
  return {};
}

}  // namespace corvanta::practice
