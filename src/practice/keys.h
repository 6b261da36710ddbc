#pragma once

// The practice keys: one table of every key, what it does, the bar's name
// for its button and its line of help. The page script gets the table when
// it is injected; --help, the README and the manual page show it.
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
  kFromTheStart,
  kWatched,
  kFullScreen,
  kLeaveFullScreen,
  kSaveSection,
  kSection,
  kRemoveSection,
  kPauseBeforeRepeat,
  kZoom,
  kWholePicture,
};

struct KeyRow {
  Action action;
  // The keys that press it, as the program names them: the character a
  // key types, '\b' for Backspace, '\x1b' for Esc, '\x7f' for Delete, 'Z'
  // for Shift+Z. Where a row has several (the sections' digits), the key
  // says which.
  std::string_view keys;
  // The name the page script and the bar know the action by.
  std::string_view name;
  // The bar's button for it (its tooltip and its name for screen readers);
  // "" where the bar has none.
  std::string_view label;
  // What the key does, as help tells it. Rows next to each other with the
  // same help are told as one.
  std::string_view help;
};

std::span<const KeyRow> KeyTable();

// A key pressed: its row, or none for a key that is no practice key.
const KeyRow* KeyOf(char key);

// How a page names a key in its keyboard events: the `key` values
// (Internet Explorer's older names too), the legacy key code, and whether
// Shift is part of it.
struct PageKey {
  char key;
  std::vector<std::string_view> names;
  int code;
  bool shift;
};
std::optional<PageKey> PageKeyOf(char key);

// The key table as each reader gets it: the help lines of --help (after a
// heading), the README's Markdown table rows, the manual page's roff.
std::string KeysHelp();
std::string KeysMarkdown();
std::string KeysRoff();

}  // namespace corvanta::practice
