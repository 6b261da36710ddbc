#pragma once

// The practice keys: one table of every key, what it does, the bar's name
// for its button, its line of help and when it works; and the bar's
// buttons, in one table that names each by its key's action. The page
// script gets both tables when it is injected; --help, the student's guide and the
// manual page show the keys.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::practice {

enum class Action {
  kSlower,
  kFaster,
  kNormalSpeed,
  kLoop,
  kTrainer,
  kMirror,
  kFrameBack,
  kFrameForward,
  kPlayPause,
  kBack,
  kForward,
  kFromTheStart,
  kWatched,
  kFullScreen,
  kLeaveFullScreen,
  kSaveSection,
  kSection,
  kRemoveSection,
  kSetTarget,
  kPauseBeforeRepeat,
  kZoom,
  kWholePicture,
  kPreviousChapter,
  kNextChapter,
  kAddNote,
  kShowNotes,
  kShowChart,
  kCountIn,
  kCountInBeats,
  kTapTempo,
  kMetronome,
  kTuner,
  kTake,
  kHearTake,
  kShowTakes,
  kSearch,
  kPracticePage,
  kKeyList,
};

struct KeyRow {
  Action action;
  // The keys that press it, as the program names them: the character a
  // key types (' ' for Space), '\b' for Backspace, '\x1b' for Esc, '\x7f' for
  // Delete, 'Z' for Shift+Z, 'C' for Shift+C, '\x13' and '\x14' for Left and
  // Right, '\x11' and '\x12' for Ctrl+Left and Ctrl+Right, '\x06' for Ctrl+F,
  // '\x0c' for Ctrl+L, '\x0f' for F1. Where a row has several (the sections'
  // digits), the key says which.
  std::string_view keys;
  // The name the page script and the bar know the action by.
  std::string_view name;
  // The bar's button for it (its tooltip and its name for screen readers);
  // "" where the bar has none.
  std::string_view label;
  // What the key does, as help tells it. Rows next to each other with the
  // same help are told as one.
  std::string_view help;
  // The key works only while the video fills the screen; otherwise it is
  // the page's (Esc).
  bool onlyInFullScreen = false;
  // The main window's key, not the video's: it works wherever the focus is
  // (in the page too, whose script hands it to the window).
  bool window = false;
};

std::span<const KeyRow> KeyTable();

// A key pressed: its row, or none for a key that is no practice key.
const KeyRow* KeyOf(char key);
// The row of an action.
const KeyRow& RowOf(Action action);
// Whether the row's key is the practice room's now, with the video filling
// the screen (`fullScreen`) or not.
bool KeyWorks(const KeyRow& row, bool fullScreen);
// The row's key as a text names it: "l", "Delete", "Shift+Z", "1 \u2026 9".
std::string KeyShown(const KeyRow& row);
// A text with each "{key.<action>}" in it replaced by that action's key as
// KeyShown names it; other marks ("{time}") are left for whoever fills them.
std::string WithKeys(std::string_view text);

// The bar over the video, its parts from left to right.
enum class BarPart {
  kButton,    // an action's button, with its icon
  kSpeed,     // the speed as a number; a click is its action (normal speed)
  kSections,  // the saved sections' marks; a click on one is its digit
  kPosition,  // a slider of the video's position
  kTime,      // the video's time
  kChapter,   // the title of the chapter the video is in, in short
  kTempo,     // the count-in's tempo, while it is on or tapped; a click is its action
};
struct BarItem {
  BarPart part;
  // The action the part does, as the key table names it; none for the
  // position and the time.
  std::optional<Action> action;
  // A 16 x 16 icon as one SVG path; a second one for while the video plays
  // (play and pause).
  std::string_view icon = {};
  std::string_view iconPlaying = {};
  // What the button lights up for, as the page script names the state:
  // "loop", "trainer", "mirrored", "watched", "fill", "pause", "zoom",
  // "countIn".
  std::string_view lights = {};
  // Where the bar lacks room, parts give way by this rank, 1 first; parts
  // of one rank go together. 0: never (the state always shows). A part
  // that `staysWhileLit` keeps its place while it is lit.
  int givesWay = 0;
  bool staysWhileLit = false;
  // When the part shows: always; in place of the video's own controls while
  // they are hidden (play, the position, the time); or while the video has
  // no controls of its own, whose buttons it would repeat.
  enum class Shows { kAlways, kInPlaceOfControls, kWithoutControls };
  Shows shows = Shows::kAlways;
};
std::span<const BarItem> BarTable();
// The part's name in the page script: its action's, or the part's own.
std::string_view BarName(const BarItem& item);

// How a page names a key in its keyboard events: the `key` values
// (Internet Explorer's older names too), the legacy key code, and whether
// Shift or Ctrl is part of it.
struct PageKey {
  char key;
  std::vector<std::string_view> names;
  int code;
  bool shift;
  bool ctrl = false;
};
std::optional<PageKey> PageKeyOf(char key);

// The key table as each reader gets it: the help lines of --help (after a
// heading), the student's guide's Markdown table rows, the manual page's roff.
std::string KeysHelp();
std::string KeysMarkdown();
std::string KeysRoff();

}  // namespace corvanta::practice
