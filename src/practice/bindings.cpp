/*
 * Turns the text of a keys file into bindings, and key events into presses of the key table's own
 * keys. ReadBindings splits each line into words, resolves the key through KeyNamed and the action
 * through the table, and notes a problem instead of stopping. KeyPresses looks events up in that
 * result and remembers one key as down: KeyDown comes first, then HoldTimeUp if it asked for the
 * wait, then KeyUp. KeysListed sets the same bindings beside the table's rows for both printed
 * lists.
 */
#include "practice/bindings.h"

#include <algorithm>
#include <cctype>

#include "practice/rules.h"
#include "practice/texts.h"

namespace corvanta::practice {
namespace {

struct NamedKey {
  std::string name;  // as the file writes it
  std::vector<std::string> pageNames;
  int code;
};

// Built once, on the first call. Esc and Escape are two spellings of one key and must keep the
// same page names and code.
const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> keys = [] {
    std::vector<NamedKey> k = {
        {"Space", {" ", "Spacebar"}, 32},
        {"Enter", {"Enter"}, 13},
        {"Esc", {"Escape", "Esc"}, 27},
        {"Escape", {"Escape", "Esc"}, 27},
        {"Backspace", {"Backspace"}, 8},
        {"Delete", {"Delete", "Del"}, 46},
        {"Insert", {"Insert"}, 45},
        {"Home", {"Home"}, 36},
        {"End", {"End"}, 35},
        {"PageUp", {"PageUp"}, 33},
        {"PageDown", {"PageDown"}, 34},
        {"Left", {"ArrowLeft", "Left"}, 37},
        {"Up", {"ArrowUp", "Up"}, 38},
        {"Right", {"ArrowRight", "Right"}, 39},
        {"Down", {"ArrowDown", "Down"}, 40},
    };
    for (int f = 1; f <= 12; ++f) {
      const std::string name = "F" + std::to_string(f);
      // F1 is 112 and F12 is 123.
      k.push_back({name, {name}, 111 + f});
    }
    return k;
  }();
  return keys;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for a negative char, which a byte of UTF-8 text can
    // be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Gives the key, not the character, so Shift is lost here: 'r' and 'R' are both 82, '/' and '?'
// both 191. KeyNamed puts Shift back from the character.
std::optional<int> KeyCodeOf(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 65;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 65;
  if (c >= '0' && c <= '9') return c;
  switch (c) {
    case '[':
      return 219;
    case ']':
      return 221;
    case ',':
      return 188;
    case '.':
      return 190;
    case '/':
    case '?':
      return 191;
    case ';':
      return 186;
    case '\'':
      return 222;
    case '-':
      return 189;
    case '=':
      return 187;
    default:
      return std::nullopt;
  }
}

namespace {

// The words are views into `line` and live only as long as its text. '#' opens a comment only
// where a word would start, so "a#b" is one word.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) break;
    if (line[at] == '#') break;  // the rest is a comment
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// Compared exactly, letter case included, unlike the names of keys.
std::optional<Action> ActionNamed(std::string_view name) {
  for (const KeyRow& row : KeyTable()) {
    if (row.name == name) return row.action;
  }
  return std::nullopt;
}

std::string Shown(const Binding& b) { return (b.hold ? "hold " : "") + b.key.shown; }

}  // namespace

std::optional<BoundKey> KeyNamed(std::string_view name) {
  BoundKey key;
  std::string modifiers;
  for (;;) {
    // The size test asks for something after the plus, so a bare "Ctrl+" is left as a name and
    // found to be no key. The loop takes the modifiers in either order.
    if (name.size() > 5 && SameLetters(name.substr(0, 5), "Ctrl+")) {
      key.ctrl = true;
      name.remove_prefix(5);
    } else if (name.size() > 6 && SameLetters(name.substr(0, 6), "Shift+")) {
      key.shift = true;
      name.remove_prefix(6);
    } else {
      break;
    }
  }
  if (name.size() == 1) {
    const char c = name[0];
    const std::optional<int> code = KeyCodeOf(c);
    // Shift is written in the letter or the character itself.
    if (!code || key.shift) return std::nullopt;
    key.names = {std::string(1, c)};
    key.code = *code;
    // "R" becomes code 82 with Shift and "r" code 82 without; "?" is 191 with Shift.
    key.shift = (c >= 'A' && c <= 'Z') || c == '?';
    if (c >= 'a' && c <= 'z' && key.ctrl) key.names.push_back(std::string(1, c - 'a' + 'A'));
    key.shown = (key.ctrl ? "Ctrl+" : "") + std::string(1, c);
    return key;
  }
  for (const NamedKey& named : NamedKeys()) {
    if (!SameLetters(named.name, name)) continue;
    key.names = named.pageNames;
    key.code = named.code;
    // Escape is shown as Esc so that both spellings give equal keys; ReadBindings compares whole
    // keys, and a later line for one must replace an earlier line for the other.
    key.shown = std::string(key.ctrl ? "Ctrl+" : "") + (key.shift ? "Shift+" : "") +
                (named.name == "Escape" ? std::string("Esc") : named.name);
    return key;
  }
  return std::nullopt;
}

Bindings ReadBindings(std::string_view text, std::string_view fileName) {
  Bindings out;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number in a problem is the line's
    // place in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    const std::string where = std::string(fileName) + ":" + std::to_string(number) + ": ";
    if (words.size() != 2) {
      out.problems.push_back(where + std::string(texts::kBindingIsTwoWords));
      continue;
    }
    std::string_view keyName = words[0];
    const bool hold = keyName.size() > 5 && SameLetters(keyName.substr(0, 5), "hold:");
    if (hold) keyName.remove_prefix(5);
    const std::optional<BoundKey> key = KeyNamed(keyName);
    if (!key) {
      out.problems.push_back(where + "\"" + std::string(keyName) + "\"" +
                             std::string(texts::kBindingNoKey));
      continue;
    }
    // Stays empty for "ignore", which is a valid binding and no problem.
    std::optional<Action> action;
    if (words[1] != "ignore") {
      action = ActionNamed(words[1]);
      if (!action) {
        out.problems.push_back(where + "\"" + std::string(words[1]) + "\"" +
                               std::string(texts::kBindingNoAction));
        continue;
      }
    }
    // A later line for the same key and press holds.
    std::erase_if(out.bindings, [&](const Binding& b) { return b.key == *key && b.hold == hold; });
    // With the earlier one erased, each key and press has one binding at most, and the list stays
    // in the order of the lines.
    out.bindings.push_back({.key = *key, .hold = hold, .action = action, .line = number});
  }
  return out;
}

// Matches by code and modifiers, not by the page's names. The pointer leads into bindings_; null
// means no such binding.
const Binding* KeyPresses::Find(int code, bool shift, bool ctrl, bool hold) const {
  for (const Binding& b : bindings_.bindings) {
    if (b.key.code == code && b.key.shift == shift && b.key.ctrl == ctrl && b.hold == hold) {
      return &b;
    }
  }
  return nullptr;
}

KeyPresses::Down KeyPresses::KeyDown(int code, bool shift, bool ctrl, char tableKey) {
  if (down_ && down_->code == code) return {.taken = true, .press = {}};  // a repeat
  const Binding* tap = Find(code, shift, ctrl, false);
  const Binding* hold = Find(code, shift, ctrl, true);
  if (tap == nullptr && hold == nullptr) return {};
  // A tap bound to "ignore" with no hold beside it. down_ is not set, so the key's repeats come
  // through here and are given back too.
  if (hold == nullptr && !tap->action) {
    return {.taken = false, .press = {}, .waitForHold = false, .givenBack = true};
  }
  // An action is pressed as the first key of its table row, so the row must have one. "ignore"
  // presses nothing.
  const auto keyOf = [](const Binding* b) -> std::optional<char> {
    if (b == nullptr || !b->action) return std::nullopt;
    return RowOf(*b->action).keys.front();
  };
  // With only "hold:PageDown nextChapter" in the file, a short press still gives the table's own
  // key. A tap bound to "ignore" gives none, whatever the table has.
  const std::optional<char> tapKey =
      tap != nullptr ? keyOf(tap) : (tableKey != '\0' ? std::optional(tableKey) : std::nullopt);
  if (hold == nullptr) {
    // Not waiting, as the tap goes out now; KeyUp then only clears down_ and does not press it
    // again.
    down_ = Held{code, tapKey, std::nullopt, false};
    return {.taken = true, .press = tapKey};
  }
  down_ = Held{code, tapKey, keyOf(hold), true};
  return {.taken = true, .press = {}, .waitForHold = true};
}

// Does nothing if the key is up or its hold is already spent. The caller must drop its timer when
// the key comes up, for nothing here tells an old timer from that of a new press of the key.
std::optional<char> KeyPresses::HoldTimeUp() {
  if (!down_ || !down_->waiting) return std::nullopt;
  down_->waiting = false;
  down_->tap.reset();
  return down_->hold;
}

std::optional<char> KeyPresses::KeyUp(int code) {
  if (!down_ || down_->code != code) return std::nullopt;
  const Held was = *down_;
  down_.reset();
  // Still waiting means the key came up before its hold was due, so it was a tap. After HoldTimeUp
  // there is nothing left to press.
  return was.waiting ? was.tap : std::nullopt;
}

namespace {

// The file's keys and then the table's, each with its action's name
// (`withTable`), or the table as --help tells it.
std::string KeysListed(const Bindings& bindings, bool withTable) {
  // Three columns: the key, the action's name (what a keys file binds),
  // what it does. The file's keys first: they hold over the table's.
  struct Row {
    std::string key, name, help;
  };
  std::vector<Row> yours, table;
  for (const Binding& b : bindings.bindings) {
    yours.push_back(
        {Shown(b), b.action ? std::string(RowOf(*b.action).name) : "ignore",
         b.action ? std::string(RowOf(*b.action).help) : std::string(texts::kIgnoredKey)});
  }
  // A key of the table that the file takes (its tap) is the file's now.
  const auto taken = [&](char key) {
    // A binding to "ignore" takes the key as well; a hold does not, since a short press then still
    // does what the table says.
    const std::optional<PageKey> page = PageKeyOf(key);
    return page &&
           std::any_of(bindings.bindings.begin(), bindings.bindings.end(), [&](const Binding& b) {
             return !b.hold && b.key.code == page->code && b.key.shift == page->shift &&
                    b.key.ctrl == page->ctrl;
           });
  };
  for (const KeyRow& row : KeyTable()) {
    std::string left;
    for (const char key : row.keys) {
      if (!taken(key)) left += key;
    }
    // A copy of the row with just the keys left to it, so that KeyShown writes no key the file has
    // taken.
    KeyRow shown = row;
    shown.keys = left;
    table.push_back({left.empty() ? std::string(texts::kKeyTakenByFile) : KeyShown(shown),
                     std::string(row.name), std::string(row.help)});
  }
  // Measured over both lists, so that their columns line up with each other.
  std::size_t keyWidth = 0, nameWidth = 0;
  for (const std::vector<Row>* rows : {&yours, &table}) {
    for (const Row& r : *rows) {
      keyWidth = std::max(keyWidth, CharactersIn(r.key));
      nameWidth = std::max(nameWidth, r.name.size());
    }
  }
  const auto lines = [&](const std::vector<Row>& rows) {
    std::string out;
    for (const Row& r : rows) {
      // The padding must count as the widths above did, keys in characters and names in bytes; a
      // larger count here would take the unsigned subtraction below zero and ask for a huge
      // string.
      out += "  " + r.key + std::string(keyWidth + 2 - CharactersIn(r.key), ' ') + r.name +
             std::string(nameWidth + 2 - r.name.size(), ' ') + r.help + "\n";
    }
    return out;
  };
  std::string out;
  if (!yours.empty()) out += std::string(texts::kYourKeysHeading) + "\n" + lines(yours) + "\n";
  if (!withTable) return out + KeysHelp();
  return out + std::string(texts::kTableKeysHeading) + "\n" + lines(table);
}

}  // namespace

std::string KeysInForce(const Bindings& bindings) { return KeysListed(bindings, true); }

std::string KeyList(const Bindings& bindings) { return KeysListed(bindings, false); }

}  // namespace corvanta::practice
