#pragma once

// The practice rules: how the speed steps, how a loop is marked, how the
// speed trainer climbs, how saved sections are numbered, the pause before
// each repeat, the zoom's steps and where its view may stand, and when a
// lesson's video picks up where the student left it or counts as watched.
// Plain values in, plain values out: the page's script only carries the
// answers out. (The script holds the loop between its marks on a timer of
// its own, since only the page sees the video often enough; it reports
// each pass.)
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "practice/chapters.h"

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

// Sections: loops saved to drill again, numbered 1 to 9. A section keeps
// its number while others come and go; a new one takes the lowest number
// free.
inline constexpr int kMostSections = 9;
struct Section {
  int number = 0;
  double start = 0;
  double end = 0;
  // A chapter saved as a section keeps the chapter's title; "" otherwise.
  std::string name = {};
  // The speed the student drills it up to (percent): the plan for today
  // suggests no more.
  int target = 100;
  bool operator==(const Section&) const = default;
};
using Sections = std::vector<Section>;  // by number

// The number the loop saved next takes; none when nine are kept.
std::optional<int> NextSectionNumber(const Sections& sections);
// `sections` with the loop saved as section `number`, in order, named
// `name` (a chapter's title, or none).
Sections WithSection(Sections sections, int number, const Loop& loop, std::string name = {});
// A section's name as it is kept: one line without control characters, at
// most kLongestSectionName characters.
inline constexpr std::size_t kLongestSectionName = 200;
std::string SectionName(std::string_view text);
// The section numbered `number`, if there is one.
const Section* SectionNumbered(const Sections& sections, int number);
// The section whose marks the loop holds: the one that loops now.
const Section* LoopingSection(const Sections& sections, const Loop& loop);
// `sections` without the one numbered `number`; the others keep theirs.
Sections WithoutSection(Sections sections, int number);
// The loop a section's marks make.
Loop LoopOf(const Section& section);

// The student's own notes at moments of a lesson's video, in the order of
// their times. At most kMostNotes a lesson, each of at most kLongestNote
// characters: a longer one, or one more, is refused with a reason, never
// cut. A note's text is one line of text as the student wrote it: any
// Unicode (right-to-left text, emoji), control characters dropped.
inline constexpr std::size_t kMostNotes = 200;
inline constexpr std::size_t kLongestNote = 500;
struct Note {
  double time = 0;  // seconds
  std::string text;
  bool operator==(const Note&) const = default;
};
using Notes = std::vector<Note>;
// The text as a note keeps it: control characters dropped, blanks at either
// end too; "" for text that is not UTF-8.
std::string NoteText(std::string_view text);
// How many characters a text has (code points).
std::size_t CharactersIn(std::string_view utf8);
// `notes` with the note added in its place by time (after those of the
// same time).
Notes WithNote(Notes notes, Note note);

// The publisher's chapters (chapters.h), in the order they play. Where the
// previous-chapter key goes from `position`: the start of the chapter the
// video is in, or, within its first two seconds, the start of the one
// before (as video sites do); none without chapters.
inline constexpr double kChapterRestartSeconds = 2.0;
std::optional<double> PreviousChapterStart(std::span<const Chapter> chapters, double position);
// The start of the first chapter after `position`; none past the last.
std::optional<double> NextChapterStart(std::span<const Chapter> chapters, double position);
// The chapter the video is in at `position`; none between chapters.
const Chapter* ChapterAt(std::span<const Chapter> chapters, double position);

// The pause before each repeat of a loop, in whole seconds: none, then 1,
// 2 and 4, then none again.
inline constexpr int kLongestPause = 4;
int NextPause(int seconds);
// A pause read back from a file: one of those, or none.
int ClampPause(int seconds);

// The count-in before a repeat: one bar of clicks, its first accented.
// Beats in a bar, as Shift+C cycles them: 4, 2, 3, 6, then 4 again.
inline constexpr int kDefaultBeats = 4;
int NextBeats(int beats);
// Beats read back from a file: one of those, or 4.
int ClampBeats(int beats);
// A tempo in beats a minute, as at full speed: whole, from 30 to 300.
inline constexpr int kSlowestTempo = 30;
inline constexpr int kFastestTempo = 300;
std::optional<int> ClampTempo(int bpm);
// Taps (b) further apart than this start a new tempo; the last 8 of a run
// count.
inline constexpr double kLongestTapGapMs = 2000;
inline constexpr std::size_t kMostTaps = 8;
// The tempo the taps give (their times in milliseconds, oldest first), heard
// at `speed` percent and kept as at full speed; none from fewer than two taps
// of the last run, or one out of range.
std::optional<int> TempoFromTaps(std::span<const double> tapsMs, int speed);
// The seconds between two clicks at `speed` percent: a tapped tempo follows
// the speed; with none, a click a second.
double BeatSeconds(std::optional<int> tempo, int speed);

// The zoom's steps: 1x (the whole picture), 1.5x, 2x, 3x, then 1x again.
inline constexpr double kMostZoom = 3.0;
double NextZoom(double zoom);
// A zoom read back from a file: one of the steps, or 1x.
double ClampZoom(double zoom);

// A point of the picture, each of x and y from 0 (left, top) to 1.
struct PicturePoint {
  double x = 0.5;
  double y = 0.5;
  bool operator==(const PicturePoint&) const = default;
};
// Where the middle of the view may stand at `zoom` so that the view never
// goes past the picture's edges: from `low` to `high`, on each axis.
struct CentreRange {
  double low = 0.5;
  double high = 0.5;
};
CentreRange CentreRangeAt(double zoom);
// `centre` moved the least way into that range.
PicturePoint ClampCentre(PicturePoint centre, double zoom);

// One frame back or forward while paused, at the video's frame rate (30 a
// second when it is not known).
double FrameStep(std::optional<double> framesPerSecond);
// Left and Right, as in every player: this far back or forward.
inline constexpr double kSkipSeconds = 5.0;

// No lesson's video is longer than ten days: a place or a length beyond it
// is none that a lesson has.
inline constexpr double kLongestVideoSeconds = 864000;
// A place or a length in a video as the program keeps it, from a number a
// page sent: finite, from 0 to kLongestVideoSeconds, to the microsecond (so
// that it is written and read back the same); nothing otherwise.
std::optional<double> VideoSeconds(double seconds);

// Picking up where the student left off: from `position` when it is at
// least 5 s in and before the last 5 % of the video.
inline constexpr double kResumeFromSeconds = 5.0;
bool ShouldResume(double position, std::optional<double> duration);

// Watched: the video reached 90 % of its length, or its end.
bool CountsAsWatched(double position, std::optional<double> duration, bool ended);

}  // namespace corvanta::practice
