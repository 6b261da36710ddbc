#pragma once

// One lesson's practice while its page is shown: the keys the student
// presses and what the page reports of its video go in, and what the page
// is to do comes out. The rules are rules.h's; this keeps the state.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "practice/chapters.h"
#include "practice/keys.h"
#include "practice/log_summary.h"
#include "practice/progress.h"
#include "practice/rules.h"
#include "tuner/view.h"

namespace corvanta::practice {

// What the page reports of its main video.
struct VideoReport {
  double position = 0;
  std::optional<double> duration = {};
  bool paused = true;
  bool ended = false;
  // The point of the picture under the pointer, while it is over the video.
  std::optional<PicturePoint> pointer = {};
  // When the page saw the key, by its own clock in milliseconds (a tapped
  // tempo is timed by it, not by when the report arrives).
  std::optional<double> at = {};
};

// How close the picture is looked at: the zoom's step, and the point of the
// picture at the middle of the view.
struct View {
  double zoom = 1.0;
  PicturePoint centre = {};
  bool operator==(const View&) const = default;
};

// The count-in before each repeat, as the page plays it: on or off, the
// tapped tempo (none: a click a second), the beats in its bar, and the
// seconds between clicks now and for the pass after this one (the
// trainer's next speed; the page counts in before the program has told
// it).
struct CountIn {
  bool on = false;
  std::optional<int> tempo = {};
  int beats = kDefaultBeats;
  double beat = 1.0;
  double beatAfterPass = 1.0;
  bool operator==(const CountIn&) const = default;
};

// A take as the list over the video shows it.
struct TakeRow {
  std::int64_t id = 0;
  std::string text;  // "2027-01-04 · 0:12–0:20 · 80 % · 0:08 long", "(file missing)" if so
  bool operator==(const TakeRow&) const = default;
};

// The key r, as the session reads it: a take of the loop's next pass armed
// (or disarmed), or, with no loop, one begun now and ended by r again.
enum class TakeKey { kArm, kDisarm, kByHand, kEnd };

// What the page is told to do; what is not set stays as it is.
struct Command {
  std::optional<int> speed = {};
  std::optional<Loop> loop = {};  // the marks to hold; an empty loop holds none
  std::optional<bool> trainer = {};
  std::optional<bool> mirrored = {};
  std::optional<bool> watched = {};
  std::optional<bool> fill = {};  // the video fills the window (full screen), or not
  std::optional<Sections> sections = {};
  std::optional<std::vector<Chapter>> chapters = {};  // the publisher's, as read
  std::optional<Notes> notes = {};                    // the student's, by time
  std::optional<double> askNote = {};                 // open the field for a note at this time
  bool showNotes = false;                             // show the list of the lesson's notes
  bool showChart = false;           // the student asks for the lesson's chart (the key i)
  std::optional<Chart> chart = {};  // show this chart of the lesson's practice (or close it)
  bool closeChart = false;          // close the chart, if it shows
  // The tuner: opened (the microphone with it) or closed (the key u); the
  // reading it shows.
  std::optional<bool> tunerOn = {};
  std::optional<tuner::View> tuner = {};
  // A take (the key r): armed for the loop's next pass, or begun now by
  // hand (no loop), or ended; and what the badge over the video says ("" for
  // no badge).
  std::optional<TakeKey> take = {};
  std::optional<std::string> recording = {};
  // Shift+R (the companion finds the take and plays it), Shift+T (the
  // companion lists the lesson's takes); the list to show, the video's own
  // sound off or back, and what the badge says while a take is heard.
  bool hearTake = false;
  bool showTakes = false;
  std::optional<std::vector<TakeRow>> takes = {};
  std::optional<bool> muted = {};
  std::optional<std::string> hearing = {};
  // The section whose marks the loop holds (0: none), told with every
  // loop or sections told, so that the page lights the one the rules say.
  std::optional<int> looping = {};
  std::optional<int> pause = {};  // seconds before each repeat of the loop
  std::optional<CountIn> countIn = {};
  std::optional<bool> metronome = {};
  // Count in before the play this command starts (a section started with
  // its digit while the count-in is on).
  bool countInFirst = false;
  std::optional<View> view = {};
  // The video's file at this address instead (the file the page names, its
  // name's letter case as on disk), before the rest.
  std::optional<std::string> videoSource = {};
  std::optional<double> seekTo = {};
  std::optional<double> seekBy = {};
  std::optional<bool> play = {};  // play (true) or pause (false)
  // Shown over the video for a few seconds, a text of texts.h that the page
  // fills in: a time in it ("{time}") is `noteTime` as the student reads
  // it, a section's number ("{number}") `noteNumber`.
  std::string note = {};
  std::optional<double> noteTime = {};
  std::optional<int> noteNumber = {};
  std::optional<int> noteMost = {};
  bool noteStays = false;  // the note stays (a video that cannot play)
  bool restore = false;    // the lesson's own settings, as its page comes: nothing to show

  bool operator==(const Command&) const = default;
};

class Session {
 public:
  explicit Session(LessonProgress start = {});

  // For the page that has just loaded: the lesson's speed, loop and mirror,
  // and where it picks up, with a note that says so; or, `from` a moment
  // the student chose (a chapter or a note that search found), playing.
  Command Restore(std::optional<double> from = std::nullopt) const;
  // A practice key (as keys.h names it) pressed with the video at `video`.
  Command Press(char key, const VideoReport& video);
  // A pass of the loop is complete: the trainer's step, when it is on.
  Command PassCompleted();
  // The pass just completed, when it was whole (it played from the loop's
  // start), with the lowest speed it played at: for the practice log.
  struct WholePass {
    Span span;
    int speed = kNormal;
    bool operator==(const WholePass&) const = default;
  };
  std::optional<WholePass> TakeWholePass() { return std::exchange(wholePass_, std::nullopt); }
  // Where the video is: kept for the progress. The watched mark that the
  // report brings, when it changes.
  Command Report(const VideoReport& video);
  // The publisher's chapters of the lesson's video, read from the file its
  // page names: what the page is to show.
  Command Chapters(std::vector<Chapter> chapters);
  // The student wrote a note at `time` (the page's field): kept, or
  // refused with the reason.
  Command AddNote(double time, std::string_view text);
  // The student removed the note at `index` of the list, at `time`: a list
  // changed meanwhile removes nothing.
  Command RemoveNote(std::size_t index, double time);
  // The page filled the window with its video, or gave it back.
  void Filled(bool on) { fill_ = on; }
  // The tuner shows (the key u opened it), or no longer: closed by the
  // key, or because the microphone could not be had.
  bool TunerOn() const { return tuner_; }
  // The loop held on `span` at `speed`, played from its start: a take
  // heard over its own pass.
  Command LoopAt(Span span, int speed);
  // A section of the plan for today drilled: looped from its start at
  // `speed`, the trainer on or off as the student last had it.
  Command Drill(Span span, int speed, bool trainer);
  // A take is armed or records (the companion says when it ends).
  bool TakeOn() const { return take_; }
  void TakeEnded() { take_ = false; }
  void TunerClosed() { tuner_ = false; }
  // The student dragged the zoomed picture to show `centre` in the middle:
  // where the view stays, told to the page where it is not there.
  Command Panned(PicturePoint centre);

  const LessonProgress& Progress() const { return progress_; }
  bool Trainer() const { return trainer_; }
  bool FullScreen() const { return fill_; }

 private:
  // `command` with the section that loops, where it tells the loop or the
  // sections.
  Command WithLooping(Command command) const;
  // `command` with the count-in as it is now, where the beat may change by
  // it (the speed, the trainer, the count-in's own settings).
  Command WithCountIn(Command command) const;
  CountIn CountInNow() const;
  Command Tapped(const VideoReport& video);
  Command Pressed(const KeyRow& row, char key, const VideoReport& video);
  // Whether the pass under way plays whole, after `command`.
  void FollowPass(const Command& command);

  LessonProgress progress_;
  bool trainer_ = false;
  bool fill_ = false;
  bool tuner_ = false;
  bool take_ = false;
  bool takeByHand_ = false;
  std::vector<Chapter> chapters_;
  bool passWhole_ = false;   // the pass under way began at the loop's start
  int passSpeed_ = kNormal;  // the lowest speed it has played at
  std::optional<WholePass> wholePass_;
  std::vector<double> taps_;  // the page's times of the last taps of b
};

}  // namespace corvanta::practice
