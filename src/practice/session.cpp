/*
 * Keeps one lesson's progress and turns keys, completed passes and the video's reports into
 * commands for the page. Each method updates progress_ or trainer_ first and returns a command
 * naming just what the page should change; an empty command means there is nothing to do. Restore
 * reads the stored progress to set up a page, and Report keeps its position and length current.
 */
#include "practice/session.h"

#include <cmath>
#include <utility>

#include "practice/keys.h"
#include "practice/texts.h"

namespace corvanta::practice {

Session::Session(LessonProgress start) : progress_(std::move(start)) {
  // A stored speed may lie off the ladder; PassCompleted later compares against this value and
  // needs it on a rung.
  progress_.speed = ClampSpeed(progress_.speed);
}

Command Session::Restore() const {
  Command command{.speed = progress_.speed,
                  .loop = progress_.loop,
                  .trainer = false,
                  .mirrored = progress_.mirrored,
                  .watched = progress_.watched,
                  .restore = true};
  // The position goes out twice: to move the video, and as the time that fills the note's {time}.
  if (ShouldResume(progress_.position, progress_.duration)) {
    command.seekTo = progress_.position;
    command.note = std::string(texts::kContinuing);
    command.noteTime = progress_.position;
  }
  return command;
}

Command Session::Press(char key, const VideoReport& video) {
  const KeyRow* row = KeyOf(key);
  if (row == nullptr) return {};
  switch (row->action) {
    case Action::kSlower:
      progress_.speed = Slower(progress_.speed);
      return {.speed = progress_.speed};
    case Action::kFaster:
      progress_.speed = Faster(progress_.speed);
      return {.speed = progress_.speed};
    case Action::kNormalSpeed:
      progress_.speed = kNormal;
      return {.speed = progress_.speed};
    case Action::kLoop:
      progress_.loop = PressLoopKey(progress_.loop, video.position);
      // Only the press that completes the loop jumps: marks at 12 and 20 send the video back to
      // 12.
      if (progress_.loop.Looping()) {
        return {.loop = progress_.loop, .seekTo = *progress_.loop.start};
      }
      return {.loop = progress_.loop};
    case Action::kTrainer:
      trainer_ = !trainer_;
      return {.trainer = trainer_};
    case Action::kMirror:
      progress_.mirrored = !progress_.mirrored;
      return {.mirrored = progress_.mirrored};
    case Action::kFrameBack:
    case Action::kFrameForward:
      if (!video.paused) return {};
      return {.seekBy = (row->action == Action::kFrameBack ? -1 : 1) * FrameStep(std::nullopt)};
    case Action::kPlayPause:
      return {.play = video.paused};
    case Action::kFromTheStart:
      // Cleared at once, so a Restore before the next report does not resume from the old place.
      progress_.position = 0;
      return {.seekTo = 0.0};
    case Action::kWatched:
      progress_.watched = !progress_.watched;
      return {.watched = progress_.watched};
    case Action::kFullScreen:
      return {.fill = !fill_};
    case Action::kLeaveFullScreen:
      if (!fill_) return {};
      return {.fill = false};
  }
  return {};
}

Command Session::PassCompleted() {
  if (!trainer_) return {};
  const int speed = TrainerSpeedAfterPass(progress_.speed);
  // At normal speed or above the trainer changes nothing, so no command goes out: 95 rises to 100
  // and stays there.
  if (speed == progress_.speed) return {};
  progress_.speed = speed;
  return {.speed = speed};
}

Command Session::Report(const VideoReport& video) {
  // A position that is not finite or is negative leaves the last good one in place.
  if (std::isfinite(video.position) && video.position >= 0) progress_.position = video.position;
  if (video.duration && std::isfinite(*video.duration) && *video.duration > 0) {
    progress_.duration = video.duration;
  }
  // The test uses this report's own length, not the stored one. Once watched is set, further
  // reports send no command for it.
  if (!progress_.watched && CountsAsWatched(video.position, video.duration, video.ended)) {
    progress_.watched = true;
    return {.watched = true};
  }
  return {};
}

}  // namespace corvanta::practice
