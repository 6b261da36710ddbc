#pragma once

// One lesson's practice while its page is shown: the keys the student
// presses and what the page reports of its video go in, and what the page
// is to do comes out. The rules are practice.h's; this keeps the state.
#include <optional>
#include <string>

#include "core/practice.h"
#include "core/progress.h"

namespace corvanta::practice {

// What the page reports of its main video.
struct VideoReport {
  double position = 0;
  std::optional<double> duration = {};
  bool paused = true;
  bool ended = false;
};

// What the page is told to do; what is not set stays as it is.
struct Command {
  std::optional<int> speed = {};
  std::optional<Loop> loop = {};  // the marks to hold; an empty loop holds none
  std::optional<bool> trainer = {};
  std::optional<bool> mirrored = {};
  std::optional<bool> watched = {};
  std::optional<double> seekTo = {};
  std::optional<double> seekBy = {};
  std::optional<bool> play = {};  // play (true) or pause (false)
  std::string note = {};          // shown over the video for a few seconds
  bool noteStays = false;         // the note stays (a video that cannot play)
  bool operator==(const Command&) const = default;
};

// The practice keys: the same from the page and from the window.
enum class Key {
  kSlower,        // [
  kFaster,        // ]
  kNormalSpeed,   // Backspace
  kLoop,          // l
  kTrainer,       // t
  kMirror,        // h
  kFrameBack,     // ,
  kFrameForward,  // .
  kPlayPause,     // k
  kFromTheStart,  // 0
  kWatched,       // w
};
// The key a character stands for (Backspace is '\b'), or none.
std::optional<Key> KeyOf(char c);

class Session {
 public:
  explicit Session(LessonProgress start = {});

  // For the page that has just loaded: the lesson's speed, loop and mirror,
  // and where it picks up, with a note that says so.
  Command Restore() const;
  Command Press(Key key, const VideoReport& video);
  // A pass of the loop is complete: the trainer's step, when it is on.
  Command PassCompleted();
  // Where the video is: kept for the progress. The watched mark that the
  // report brings, when it changes.
  Command Report(const VideoReport& video);

  const LessonProgress& Progress() const { return progress_; }
  bool Trainer() const { return trainer_; }

 private:
  LessonProgress progress_;
  bool trainer_ = false;
};

// "1:05", "1:02:03": a place in a video as the student reads it.
std::string Clock(double seconds);

}  // namespace corvanta::practice
