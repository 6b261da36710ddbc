/*
 * Keeps one table of practice keys, and derives from it the key look-ups, the page's key
 * descriptions and the written lists as plain text, Markdown and roff. A second table lays out the
 * bar, and its items name their keys' rows by action. The lists go through Told, which joins
 * neighbouring rows of equal help and has Shown write the keys in the style its caller passes;
 * KeyShown and WithKeys use Shown directly. Both tables are constant, so the functions can be
 * called in any order and the spans, pointers and references handed out stay valid while the
 * program runs.
 */
#include "practice/keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "practice/rules.h"
#include "practice/texts.h"

namespace corvanta::practice {
namespace {

// Shared by two neighbouring rows on purpose: Told joins rows whose help is equal, so "[" and "]"
// come out as one entry, "[ ]". Giving one of the two rows its own wording would split the entry.
constexpr std::string_view kSpeedHelp =
    "slower or faster by 5 points, from 25 % to 200 %; the pitch stays";
constexpr std::string_view kFrameHelp = "one frame back or forward, while paused";
constexpr std::string_view kSkipHelp = "5 s back or forward";

// The order here is the order of the written lists, and rows meant to be told as one must stand
// next to each other. Each character of a row's keys is a key of its own, and case counts: "z" and
// "Z" belong to different rows. A key should stand in one row only, since KeyOf stops at the first
// that has it. Keys that type nothing are held as control characters, which NameOf and PageKeyOf
// must both know. The help has no full stop at its end, because KeysRoff adds one.
constexpr std::array kRows = {
    KeyRow{Action::kSlower, "[", "slower", "Slower", kSpeedHelp},
    KeyRow{Action::kFaster, "]", "faster", "Faster", kSpeedHelp},
    KeyRow{Action::kNormalSpeed, "\b", "normal", "Normal speed", "normal speed"},
    KeyRow{Action::kLoop, "l", "loop", "Loop",
           "the loop's start, then its end (the loop begins), then no loop"},
    KeyRow{Action::kTrainer, "t", "trainer", "Speed trainer",
           "the trainer: each pass of the loop 5 points faster, up to 100 %"},
    KeyRow{Action::kMirror, "h", "mirror", "Mirror", "the picture mirrored, and back"},
    KeyRow{Action::kFrameBack, ",", "frameBack", "", kFrameHelp},
    KeyRow{Action::kFrameForward, ".", "frameForward", "", kFrameHelp},
    KeyRow{Action::kPlayPause, "k ", "playPause", "Play or pause", "play or pause"},
    KeyRow{Action::kBack, "\x13", "back", "", kSkipHelp},
    KeyRow{Action::kForward, "\x14", "forward", "", kSkipHelp},
    KeyRow{Action::kFromTheStart, "0", "fromStart", "", "from the beginning"},
    KeyRow{Action::kWatched, "w", "watched", "Watched", "the lesson marked watched, or not"},
    KeyRow{Action::kFullScreen, "f", "fullScreen", "Full screen",
           "the video full screen, and back"},
    KeyRow{Action::kLeaveFullScreen, "\x1b", "leaveFullScreen", "", "out of full screen", true},
    KeyRow{Action::kSaveSection, "s", "saveSection", "Save the loop as a section",
           "the loop saved as the lesson's next section, numbered 1 to 9 (with no loop, the "
           "chapter the video is in)"},
    KeyRow{Action::kSection, "123456789", "section", "",
           "that section looped from its start; the same digit ends the loop"},
    KeyRow{Action::kRemoveSection, "\x7f", "removeSection", "",
           "the section that loops removed; the others keep their numbers"},
    KeyRow{Action::kSetTarget, "g", "setTarget", "",
           "the speed now as the target of the section that loops: the plan for today aims no "
           "higher"},
    KeyRow{Action::kPauseBeforeRepeat, "p", "pause", "Pause before each repeat",
           "a pause before each repeat of the loop: none, 1 s, 2 s, 4 s"},
    KeyRow{Action::kZoom, "z", "zoom", "Zoom",
           "closer to the picture: 1.5\u00d7, 2\u00d7, 3\u00d7, then the whole picture again"},
    KeyRow{Action::kWholePicture, "Z", "wholePicture", "", "the whole picture again"},
    KeyRow{Action::kPreviousChapter, "\x11", "previousChapter", "",
           "the start of the chapter the video is in (in its first 2 s, of the one before)"},
    KeyRow{Action::kNextChapter, "\x12", "nextChapter", "", "the start of the next chapter"},
    KeyRow{Action::kAddNote, "n", "addNote", "",
           "a note of your own at this moment: the video pauses; Enter keeps the note, Esc drops "
           "it"},
    KeyRow{Action::kShowNotes, "N", "showNotes", "",
           "the lesson's notes as a list: Up and Down through it, Enter plays from a note, "
           "Delete removes it, Esc closes it"},
    KeyRow{Action::kShowChart, "i", "showChart", "",
           "this lesson's practice over the video: minutes a day for 28 days, each passage's "
           "top speed, today's time and the streak; i or Esc closes it"},
    KeyRow{Action::kCountIn, "c", "countIn", "Count-in",
           "the count-in on, and off: before each repeat of the loop and each section started "
           "with its digit, one bar of clicks, the first accented; the video comes in on the "
           "next beat"},
    KeyRow{Action::kCountInBeats, "C", "countInBeats", "", "the count-in's beats: 4, 2, 3, 6"},
    KeyRow{Action::kTapTempo, "b", "tapTempo", "",
           "tapped 2 to 8 times on the beat: the count-in's tempo, as heard at this speed (with "
           "none, a click a second)"},
    KeyRow{Action::kMetronome, "m", "metronome", "",
           "the metronome on, and off: a click on each beat of the tempo while the video plays, "
           "the first of each bar accented"},
    KeyRow{Action::kTake, "r", "take", "",
           "a take of the loop's next pass recorded through the microphone (r again before it "
           "starts: none); with no loop, recording from now until r again (10 minutes at most)"},
    KeyRow{Action::kHearTake, "R", "hearTake", "",
           "the section's last take over its pass, the video's own sound off; again: the "
           "lesson's pass and the take in turn; again, or Esc: the lesson as it was"},
    KeyRow{Action::kShowTakes, "T", "showTakes", "",
           "the lesson's takes as a list: Up and Down through it, Enter hears one as Shift+R "
           "does, Delete removes it (after asking), Esc closes it"},
    KeyRow{Action::kTuner, "u", "tuner", "",
           "the tuner over the video (the video pauses): the note the microphone hears, how "
           "many cents off, and the lesson's strings with the nearest lit; u or Esc closes it, "
           "and the microphone with it"},
    KeyRow{Action::kSearch, "\x06", "search", "",
           "in the main window: search the course's titles, pages, chapters and your notes; "
           "the list shows what matches as you type, Esc shows every lesson again",
           false, true},
    KeyRow{Action::kPracticePage, "\x0c", "practicePage", "",
           "in the main window: the course's practice page, minutes a day and each lesson's "
           "time and top speeds; choosing a lesson goes on as ever",
           false, true},
    KeyRow{Action::kKeyList, "?\x0f", "keyList", "",
           "in the main window: this list of keys; Esc closes it", false, true},
};

// The bar, left to right. Slower and faster give way together.
constexpr std::array kBar = {
    BarItem{.part = BarPart::kButton,
            .action = Action::kPlayPause,
            .icon = "M4 2l10 6-10 6z",
            .iconPlaying = "M3 2h4v12H3zm6 0h4v12H9z",
            .givesWay = 11,
            .shows = BarItem::Shows::kInPlaceOfControls},
    BarItem{
        .part = BarPart::kButton, .action = Action::kSlower, .icon = "M3 7h10v2H3z", .givesWay = 2},
    BarItem{.part = BarPart::kSpeed, .action = Action::kNormalSpeed},
    BarItem{.part = BarPart::kButton,
            .action = Action::kFaster,
            .icon = "M7 3h2v4h4v2H9v4H7V9H3V7h4z",
            .givesWay = 2},
    BarItem{.part = BarPart::kButton,
            .action = Action::kLoop,
            .icon = "M4 5h6V3l3 3-3 3V7H5v4H3V6a1 1 0 0 1 1-1zm8 6H6v2l-3-3 3-3v2h5V5h2v5a1 1 0 0 "
                    "1-1 1z",
            .lights = "loop"},
    // The marks give way one by one after the amounts (see the script), the
    // one that loops never.
    BarItem{.part = BarPart::kSections, .action = Action::kSection, .givesWay = 8},
    BarItem{.part = BarPart::kButton,
            .action = Action::kSaveSection,
            .icon = "M4 1h8v14l-4-3-4 3zm2 2v8l2-1.5 2 1.5V3z",
            .givesWay = 4},
    BarItem{.part = BarPart::kButton,
            .action = Action::kTrainer,
            .icon = "M2 12l4-4 3 3 4-5V8h1V3H9v1h2.6L9 8.2 6 5.2 1 10.2z",
            .lights = "trainer"},
    BarItem{.part = BarPart::kButton,
            .action = Action::kPauseBeforeRepeat,
            .icon = "M4 1h8v2h-1v2.5L8.6 8l2.4 2.5V13h1v2H4v-2h1v-2.5L7.4 8 5 5.5V3H4zm3 2v2.2L8 "
                    "6.3l1-1.1V3z",
            .lights = "pause",
            .givesWay = 6,
            .staysWhileLit = true},
    BarItem{.part = BarPart::kTempo,
            .action = Action::kCountIn,
            .icon = "M6 1h4l3 14H3zm1.2 2L5.5 13h5L8.8 3zM8 5l5-3 .8 1.2L8.6 7z",
            .lights = "countIn",
            .givesWay = 6,
            .staysWhileLit = true},
    BarItem{.part = BarPart::kButton,
            .action = Action::kMirror,
            .icon = "M7 1h2v14H7zM1 4l5 4-5 4zM15 4v8l-5-4z",
            .lights = "mirrored"},
    BarItem{.part = BarPart::kButton,
            .action = Action::kZoom,
            .icon =
                "M6.5 1a5.5 5.5 0 0 1 4.4 8.8l4 4-1.4 1.4-4-4A5.5 5.5 0 1 1 6.5 1zm0 2a3.5 3.5 0 "
                "1 0 0 7 3.5 3.5 0 0 0 0-7z",
            .lights = "zoom",
            .givesWay = 7,
            .staysWhileLit = true},
    BarItem{.part = BarPart::kPosition,
            .action = std::nullopt,
            .givesWay = 10,
            .shows = BarItem::Shows::kInPlaceOfControls},
    BarItem{.part = BarPart::kTime,
            .action = std::nullopt,
            .givesWay = 9,
            .shows = BarItem::Shows::kInPlaceOfControls},
    BarItem{.part = BarPart::kChapter, .action = std::nullopt, .givesWay = 3},
    BarItem{.part = BarPart::kButton,
            .action = Action::kWatched,
            .icon = "M6 10.6L3 7.6 1.6 9 6 13.4 14.4 5 13 3.6z",
            .lights = "watched",
            .givesWay = 1},
    BarItem{.part = BarPart::kButton,
            .action = Action::kFullScreen,
            .icon = "M1 1h5v2H3v3H1zm9 0h5v5h-2V3h-3zM1 10h2v3h3v2H1zm12 0h2v5h-5v-2h3z",
            .lights = "fill",
            .givesWay = 5,
            .shows = BarItem::Shows::kWithoutControls},
};

// A key's name where it types no character of its own.
std::string_view NameOf(char key) {
  switch (key) {
    case '\b':
      return "Backspace";
    case '\x1b':
      return "Esc";
    case '\x7f':
      return "Delete";
    case 'Z':
      return "Shift+Z";
    case 'N':
      return "Shift+N";
    case 'C':
      return "Shift+C";
    case ' ':
      return "Space";
    case '\x13':
      return "Left";
    case '\x14':
      return "Right";
    case '\x0f':
      return "F1";
    case '\x11':
      return "Ctrl+Left";
    case '\x12':
      return "Ctrl+Right";
    case '\x06':
      return "Ctrl+F";
    case '\x0c':
      return "Ctrl+L";
    // An empty name tells Shown to write the character itself, so "l" shows as l. A control
    // character added to the table without a case here would be written raw into the lists.
    default:
      return {};
  }
}

// The keys of a row, each as `quote` writes it: a key that types itself, or
// one known by its name (`named`).
template <typename Quote>
std::string Shown(const KeyRow& row, Quote quote) {
  // A run of keys in a row (the digits) shows its first and its last.
  if (row.keys.size() > 2 &&
      row.keys.back() - row.keys.front() + 1 == static_cast<int>(row.keys.size())) {
    // For "123456789" the ends are 8 apart, and 8 + 1 equals the 9 keys, so the row shows as "1 …
    // 9". Only the ends and the count are compared, not the keys between. A row of two keys, such
    // as "k ", never comes here and has both written out.
    return quote(row.keys.substr(0, 1), false) + " \u2026 " +
           quote(row.keys.substr(row.keys.size() - 1), false);
  }
  std::string out;
  for (const char key : row.keys) {
    if (!out.empty()) out += ' ';
    const std::string_view name = NameOf(key);
    // The one-character view points at the loop's own variable, so `quote` has to return a copy of
    // the text and not keep the view. The flag tells it whether it was given a name or a typed
    // character: "k " is passed as "k" with false, then "Space" with true.
    out += name.empty() ? quote(std::string_view(&key, 1), false) : quote(name, true);
  }
  return out;
}

// The rows, those next to each other with the same help told as one: the
// keys as `quote` shows them, and the help.
template <typename Quote>
std::vector<std::pair<std::string, std::string_view>> Told(Quote quote) {
  std::vector<std::pair<std::string, std::string_view>> told;
  for (const KeyRow& row : kRows) {
    // Only the entry before is compared, and by its text, so equal helps further apart stay
    // separate entries and the table's order is kept.
    if (!told.empty() && told.back().second == row.help) {
      told.back().first += " " + Shown(row, quote);
    } else {
      told.emplace_back(Shown(row, quote), row.help);
    }
  }
  // The help in each pair is a view of the table's text, not a copy; the keys are strings of their
  // own, since they are put together here.
  return told;
}

}  // namespace

std::span<const KeyRow> KeyTable() { return kRows; }

// The row that has this key, or null when none has. The comparison is exact, so "n" finds the row
// that adds a note and "N" the one that lists them. Any key of a row will do: both "k" and the
// space lead to play or pause.
const KeyRow* KeyOf(char key) {
  for (const KeyRow& row : kRows) {
    if (row.keys.find(key) != std::string_view::npos) return &row;
  }
  return nullptr;
}

// Returns a reference and so has no way to say "not found": an action without a row ends the
// program. An action added to the enum therefore needs its row before anything asks for it, the
// bar's names included.
const KeyRow& RowOf(Action action) {
  for (const KeyRow& row : kRows) {
    if (row.action == action) return row;
  }
  // Every action has its row: the table is written with the enum.
  std::abort();
}

// In full screen every row works; out of it, those marked for full screen alone do not. This tells
// only about the row, so the caller has to say which state the window is in.
bool KeyWorks(const KeyRow& row, bool fullScreen) { return fullScreen || !row.onlyInFullScreen; }

// The keys as plain text, with no marks around them: "k Space" for play or pause, "? F1" for the
// list of keys, "1 … 9" for the sections.
std::string KeyShown(const KeyRow& row) {
  return Shown(row, [](std::string_view key, bool) { return std::string(key); });
}

// Puts a row's keys where the text names the row: "{key.loop}" becomes "l" and "{key.playPause}"
// becomes "k Space". Text without such a mark comes back unchanged.
std::string WithKeys(std::string_view text) {
  static constexpr std::string_view kMark = "{key.";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(kMark); at != std::string_view::npos;
       at = text.find(kMark, from)) {
    const std::size_t end = text.find('}', at);
    // A mark that is never closed ends the search, and the append after the loop then copies it
    // with the rest as it stands.
    if (end == std::string_view::npos) break;
    const std::string_view name = text.substr(at + kMark.size(), end - at - kMark.size());
    // The name must match the row's exactly, case included.
    const auto row = std::ranges::find(kRows, name, &KeyRow::name);
    out.append(text.substr(from, at - from));
    // A name the table lacks stays as it was written: a fault to see, not to hide.
    out.append(row != kRows.end() ? KeyShown(*row) : std::string(text.substr(at, end + 1 - at)));
    // The search goes on behind the closing brace in the original text, so what was put in is
    // never searched for marks itself.
    from = end + 1;
  }
  out.append(text.substr(from));
  return out;
}

// The items in the order the bar shows them, left to right. The position, time and chapter items
// have no action, so `action` has to be tested before it is used.
std::span<const BarItem> BarTable() { return kBar; }

// The name of an item: a button takes its row's, so the button for the loop is "loop", while the
// other parts have fixed names. The speed and tempo parts do have actions, yet are named for what
// they show, "speed" rather than "normal".
std::string_view BarName(const BarItem& item) {
  switch (item.part) {
    case BarPart::kButton:
      // The action is read without a test, and RowOf aborts on one it cannot find, so a button in
      // the bar's table must have an action with a row.
      return RowOf(*item.action).name;
    case BarPart::kSpeed:
      return "speed";
    case BarPart::kSections:
      return "sections";
    case BarPart::kPosition:
      return "position";
    case BarPart::kTime:
      return "time";
    case BarPart::kChapter:
      return "chapter";
    case BarPart::kTempo:
      return "tempo";
  }
  return {};
}

// Describes a key as a page's key events report it: the names it may come under, its key code,
// then whether Shift and Ctrl are held. Nothing is returned for a key that no row has.
std::optional<PageKey> PageKeyOf(char key) {
  // Asked first because the alphabet below is wider than the table: "q" is a letter there but has
  // no row, and so gets no description.
  if (KeyOf(key) == nullptr) return std::nullopt;
  switch (key) {
    // These keys need their own cases because their character is neither the event's name for them
    // nor its code. Some have two names, as engines differ: "Escape" or "Esc", " " or "Spacebar".
    case '\b':
      return PageKey{key, {"Backspace"}, 8, false};
    case '\x1b':
      return PageKey{key, {"Escape", "Esc"}, 27, false};
    case '\x7f':
      return PageKey{key, {"Delete", "Del"}, 46, false};
    case '[':
      return PageKey{key, {"["}, 219, false};
    case ']':
      return PageKey{key, {"]"}, 221, false};
    case ',':
      return PageKey{key, {","}, 188, false};
    case '.':
      return PageKey{key, {"."}, 190, false};
    case ' ':
      return PageKey{key, {" ", "Spacebar"}, 32, false};
    case '\x13':
      return PageKey{key, {"ArrowLeft", "Left"}, 37, false};
    case '\x14':
      return PageKey{key, {"ArrowRight", "Right"}, 39, false};
    case '?':
      return PageKey{key, {"?"}, 191, true};
    case '\x0f':
      return PageKey{key, {"F1"}, 112, false};
    // The same names and code as Left alone; only the last flag, for Ctrl, tells the two apart, so
    // whoever compares events must look at it as well.
    case '\x11':
      return PageKey{key, {"ArrowLeft", "Left"}, 37, false, true};
    case '\x12':
      return PageKey{key, {"ArrowRight", "Right"}, 39, false, true};
    // Both cases of the letter are listed, so that the name matches with Caps Lock on too; Ctrl is
    // what sets this key apart from the plain "f" of full screen.
    case '\x06':
      return PageKey{key, {"f", "F"}, 70, false, true};
    case '\x0c':
      return PageKey{key, {"l", "L"}, 76, false, true};
    default:
      break;
  }
  // The name below is cut from this literal, whose storage outlasts the call; a view of the
  // parameter `key` would not.
  static const std::string_view kTyped =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::size_t at = kTyped.find(key);
  // A row's key that is neither in the switch nor a letter or digit ends here with no description,
  // so a new punctuation key needs a case above.
  if (at == std::string_view::npos) return std::nullopt;
  // A letter's code is that of its capital, whichever case was typed: "n" and "N" both give 78,
  // and the Shift flag keeps them apart. Digits are left as they are, "1" giving 49.
  const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  return PageKey{key, {kTyped.substr(at, 1)}, upper, key >= 'A' && key <= 'Z'};
}

std::string KeysHelp() {
  // The keys in a column as wide as the widest, the help after them in
  // words wrapped to 80 columns, its further lines under its first.
  constexpr std::size_t kColumns = 80;
  const auto told = Told([](std::string_view key, bool) { return std::string(key); });
  std::size_t keyWidth = 0;
  for (const auto& [keys, help] : told) keyWidth = std::max(keyWidth, CharactersIn(keys));
  // Two spaces before the keys and at least two after them. With "Ctrl+Right" the widest at 10
  // characters, the help starts after 14 columns.
  const std::size_t indent = 2 + keyWidth + 2;
  std::string out = std::string(texts::kKeysHeading) + "\n";
  for (const auto& [keys, help] : told) {
    // Padded by characters, not bytes ("…" is three).
    std::string line = "  " + keys + std::string(indent - 2 - CharactersIn(keys), ' ');
    std::size_t width = indent;
    bool first = true;
    for (std::size_t at = 0; at < help.size();) {
      // The last word has no space after it; the search then gives npos, which the minimum turns
      // into the end of the help.
      const std::size_t end = std::min(help.find(' ', at), help.size());
      const std::string_view word = help.substr(at, end - at);
      const std::size_t wide = CharactersIn(word);
      // The 1 is the space before the word. At width 76 a word of three characters makes exactly
      // 80 and stays, one of four goes to the next line. The first word of a line is not tested,
      // so a word too long for any line is still written and the loop moves on.
      if (!first && width + 1 + wide > kColumns) {
        out += line + "\n";
        line = std::string(indent, ' ');
        width = indent;
        first = true;
      }
      if (!first) {
        line += ' ';
        ++width;
      }
      line += word;
      width += wide;
      first = false;
      at = end + 1;
    }
    out += line + "\n";
  }
  return out;
}

// A table of two columns for Markdown. Typed characters are set as code and named keys left plain,
// so play or pause reads `k` Space. Nothing is escaped: a "|" in a key or a help would split its
// cell.
std::string KeysMarkdown() {
  std::string out = "| key | what it does |\n|---|---|\n";
  for (const auto& [keys, help] : Told([](std::string_view key, bool named) {
         return named ? std::string(key) : "`" + std::string(key) + "`";
       })) {
    out += "| " + keys + " | " + std::string(help) + " |\n";
  }
  return out;
}

// Entries for a manual page: each a tagged paragraph with the keys in bold as its tag. The font
// escape in front also keeps a key such as "." from standing first on its line, where roff would
// read it as the start of a request.
std::string KeysRoff() {
  std::string out;
  for (const auto& [keys, help] :
       Told([](std::string_view key, bool) { return "\\fB" + std::string(key) + "\\fR"; })) {
    std::string sentence(help);
    // The help becomes a sentence: a capital first, and the full stop added below. One that starts
    // with a digit, such as "5 s back or forward", keeps its start. The cast is needed because
    // toupper is not defined for negative values, which a plain char may hold.
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    out += ".TP\n" + keys + "\n" + sentence + ".\n";
  }
  return out;
}

}  // namespace corvanta::practice
