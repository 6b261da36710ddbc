#pragma once

// The student's own keys: a keys file in the manner of mpv's input.conf,
// one binding a line ("PageDown playPause", "hold:PageDown nextChapter",
// "x ignore"), '#' starting a comment. A key held down (a foot pedal
// pressed and kept down) is a binding of its own; a key bound to "ignore"
// is the page's again. A line that names no key or no action is told with
// its number and left out; the rest holds.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "practice/keys.h"

namespace corvanta::practice {

// A key of the keyboard as a page's keyboard events name it.
struct BoundKey {
  std::vector<std::string> names;  // the `key` values (Internet Explorer's older ones too)
  int code = 0;                    // the legacy key code
  bool shift = false;
  bool ctrl = false;
  std::string shown;  // as the file and the lists write it: "PageDown", "Shift+F5", "R"
  bool operator==(const BoundKey&) const = default;
};

// The key a keys file names ("PageDown", "Ctrl+Up", "F5", "r", "R",
// "Space"); none for a name it does not know. Named keys are read in any
// letter case; a letter is small or capital as written (R is Shift+r).
std::optional<BoundKey> KeyNamed(std::string_view name);

// How long a key is down before it is held, not tapped.
inline constexpr int kHoldMs = 500;

struct Binding {
  BoundKey key;
  bool hold = false;
  std::optional<Action> action;  // none: "ignore", the key is the page's
  int line = 0;
  bool operator==(const Binding&) const = default;
};

struct Bindings {
  std::vector<Binding> bindings;      // one a key and press (tap or hold); a later line holds
  std::vector<std::string> problems;  // "keys.conf:3: ...", for stderr
  bool operator==(const Bindings&) const = default;
};

// `text` as the keys file `fileName` holds it.
Bindings ReadBindings(std::string_view text, std::string_view fileName = "keys.conf");

// The legacy key code of a key that types `c`, as US keyboards give it.
std::optional<int> KeyCodeOf(char c);

// A bound key pressed where the window hears it (outside the page, whose
// script does the same): a key with no hold presses its tap's key at once;
// a key with a hold presses the hold's once it has been down kHoldMs, or
// else the tap's as it comes up (the file's tap, or the key's own in the
// key table). Its repeats while down are nothing.
class KeyPresses {
 public:
  explicit KeyPresses(Bindings bindings) : bindings_(std::move(bindings)) {}
  struct Down {
    bool taken = false;         // false: not bound, or given back to whoever has the focus
    std::optional<char> press;  // the table's key to press now
    bool waitForHold = false;   // HoldTimeUp() after kHoldMs, unless it comes up
    bool givenBack = false;     // bound to nothing: the focus's own, not the table's
    bool operator==(const Down&) const = default;
  };
  // `tableKey`: the key table's own key for it ('\0' for none).
  Down KeyDown(int code, bool shift, bool ctrl, char tableKey);
  std::optional<char> HoldTimeUp();
  std::optional<char> KeyUp(int code);

 private:
  const Binding* Find(int code, bool shift, bool ctrl, bool hold) const;
  Bindings bindings_;
  struct Held {
    int code;
    std::optional<char> tap;
    std::optional<char> hold;  // none once held (or for a key without one)
    bool waiting;
  };
  std::optional<Held> down_;
};

// The keys in force, as --keys prints them: the file's first, then the
// table's, each with its action's name (what a keys file binds) and what
// it does.
std::string KeysInForce(const Bindings& bindings);
// The list of keys over the video (F1): the file's keys, then the table's
// as --help tells them.
std::string KeyList(const Bindings& bindings);

}  // namespace corvanta::practice
