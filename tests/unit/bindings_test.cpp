// The student's own keys: the keys file's lines read (every kind of line
// that is no binding told and left out), the keys it names as a page's
// keyboard events name them, and the keys in force as --keys tells them.
#include "practice/bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/keys.h"
#include "test_support.h"

namespace corvanta::practice {
namespace {

// KeyNamed is tried from both sides: a table of texts it reads, with the whole key each must give,
// and a list of texts it must refuse. Letter case is loose for named keys (pagedown gives
// PageDown) but carries meaning for a single letter, where r is the bare key and R is the same
// code 82 with Shift.
TEST(BindingsTest, EachKeyAsAPageNamesIt) {
  struct Case {
    const char* written;
    std::vector<std::string> names;
    int code;
    bool shift, ctrl;
    const char* shown;
  } cases[] = {
      {"PageDown", {"PageDown"}, 34, false, false, "PageDown"},
      {"pagedown", {"PageDown"}, 34, false, false, "PageDown"},
      {"PageUp", {"PageUp"}, 33, false, false, "PageUp"},
      {"Space", {" ", "Spacebar"}, 32, false, false, "Space"},
      {"Enter", {"Enter"}, 13, false, false, "Enter"},
      {"Escape", {"Escape", "Esc"}, 27, false, false, "Esc"},
      {"Up", {"ArrowUp", "Up"}, 38, false, false, "Up"},
      {"Down", {"ArrowDown", "Down"}, 40, false, false, "Down"},
      {"F5", {"F5"}, 116, false, false, "F5"},
      {"F12", {"F12"}, 123, false, false, "F12"},
      {"Shift+F5", {"F5"}, 116, true, false, "Shift+F5"},
      {"ctrl+shift+Right", {"ArrowRight", "Right"}, 39, true, true, "Ctrl+Shift+Right"},
      {"r", {"r"}, 82, false, false, "r"},
      {"R", {"R"}, 82, true, false, "R"},
      {"Ctrl+j", {"j", "J"}, 74, false, true, "Ctrl+j"},
      {"7", {"7"}, 55, false, false, "7"},
      {"[", {"["}, 219, false, false, "["},
      {"?", {"?"}, 191, true, false, "?"},
  };
  for (const Case& c : cases) {
    const std::optional<BoundKey> key = KeyNamed(c.written);
    ASSERT_TRUE(key) << c.written;
    EXPECT_EQ(key->names, c.names) << c.written;
    EXPECT_EQ(key->code, c.code) << c.written;
    EXPECT_EQ(key->shift, c.shift) << c.written;
    EXPECT_EQ(key->ctrl, c.ctrl) << c.written;
    EXPECT_EQ(key->shown, c.shown) << c.written;
  }
  // F0 and F13 lie outside the function keys, Shift+r is refused because a letter's Shift is
  // written as R, and a prefix with no key behind it is nothing. The hold: prefix belongs to a
  // line of the keys file, so KeyNamed itself refuses hold:x.
  for (const char* none : {"", "PgDn", "F13", "F0", "Shift+r", "Shift+", "Ctrl+", "\xc3\xa9",
                           "hold:x", "Super+a", "#", "PageDownX", "ab"}) {
    EXPECT_FALSE(KeyNamed(none)) << none;
  }
}

TEST(BindingsTest, AFileOfBindingsCommentsAndEveryKindOfBadLine) {
  const Bindings read = ReadBindings(
      "# Two pedals\n"
      "PageDown playPause\n"
      "hold:PageDown nextChapter   # held: the next chapter\n"
      "\n"
      "   \t\n"
      "PageUp previousChapter\r\n"
      "x ignore\n"
      "PgDn playPause\n"
      "PageUp jump\n"
      "F5\n"
      "F5 playPause extra\n"
      "hold: playPause\n"
      "k ignore\n"
      "PageUp loop\n",
      "/home/s/.config/keys.conf");
  ASSERT_EQ(read.bindings.size(), 5u);
  const auto key = [](const char* name) { return *KeyNamed(name); };
  EXPECT_EQ(
      read.bindings[0],
      (Binding{.key = key("PageDown"), .hold = false, .action = Action::kPlayPause, .line = 2}));
  EXPECT_EQ(
      read.bindings[1],
      (Binding{.key = key("PageDown"), .hold = true, .action = Action::kNextChapter, .line = 3}));
  // An ignored key stays in the list with an empty action and isn't left out, since the window
  // still has to know that the file took the key from the table.
  EXPECT_EQ(read.bindings[2], (Binding{.key = key("x"), .hold = false, .action = {}, .line = 7}));
  EXPECT_EQ(read.bindings[3], (Binding{.key = key("k"), .hold = false, .action = {}, .line = 13}));
  EXPECT_EQ(read.bindings[4],
            (Binding{.key = key("PageUp"), .hold = false, .action = Action::kLoop, .line = 14}))
      << "a later line for the same key holds";
  EXPECT_EQ(read.problems,
            (std::vector<std::string>{
                "/home/s/.config/keys.conf:8: \"PgDn\" is no key the program knows",
                "/home/s/.config/keys.conf:9: \"jump\" is no action of the key table (--keys "
                "names them)",
                "/home/s/.config/keys.conf:10: a binding is a key and an action, as \"PageDown "
                "playPause\"",
                "/home/s/.config/keys.conf:11: a binding is a key and an action, as \"PageDown "
                "playPause\"",
                "/home/s/.config/keys.conf:12: \"hold:\" is no key the program knows",
            }));
  EXPECT_EQ(ReadBindings(""), Bindings{});
  EXPECT_EQ(ReadBindings("PageDown playPause").bindings.size(), 1u) << "no newline at the end";
  // The three bytes of the mark stick to the first word, which then names no key, so the line
  // becomes a problem.
  EXPECT_EQ(ReadBindings("\xef\xbb\xbfPageDown playPause\n").problems.size(), 1u)
      << "a byte-order mark is no key";
}

// KeysInForce puts the file's bindings first and the program's table after them. The text is
// compared from position 0, which pins the headings and the column widths as well.
TEST(BindingsTest, TheKeysInForceTheFilesFirst) {
  const Bindings read = ReadBindings("PageDown playPause\nhold:PageDown nextChapter\nx ignore\n");
  const std::string told = KeysInForce(read);
  EXPECT_EQ(told.find("Your keys (keys.conf):\n"
                      "  PageDown       playPause        play or pause\n"
                      "  hold PageDown  nextChapter      the start of the next chapter\n"
                      "  x              ignore           nothing: the page's own key\n\n"
                      "The program's keys (a keys file names an action as here):\n"
                      "  [              slower           slower or faster by 5 points"),
            0u)
      << told;
  // Every action of the table by its name.
  for (const KeyRow& row : KeyTable()) {
    EXPECT_NE(told.find("  " + std::string(row.name) + " "), std::string::npos) << row.name;
  }
  EXPECT_EQ(KeysInForce({}).find("The program's keys"), 0u) << "no file: the table alone";
  // The table's keys that the file takes are the file's.
  const std::string taken = KeysInForce(ReadBindings("k ignore\nw loop\nhold:h trainer\n"));
  const auto keysOf = [&](const std::string& action) {
    // The table's line of the action (after the file's), its keys column.
    const std::size_t table = taken.find("The program's keys");
    // The search starts at the table's heading because the file's own lines name actions too: w
    // loop would otherwise be found before the table's loop.
    const std::size_t at = taken.find("  " + action + " ", table);
    if (at == std::string::npos) return std::string("?");
    const std::size_t line = taken.rfind('\n', at) + 1;
    // Cuts from the start of the line to the blanks before the action, then trims the padding on
    // both sides. A row with no key left prints (none), so there is a character for the last step
    // to find.
    std::string keys = taken.substr(line, at - line);
    while (!keys.empty() && keys.back() == ' ') keys.pop_back();
    return keys.substr(keys.find_first_not_of(' '));
  };
  EXPECT_EQ(keysOf("playPause"), "Space") << taken;
  // The file gave w to loop, so watched has lost its key here. The loop row still says l alone,
  // because the table shows its own keys and not those the file adds.
  EXPECT_EQ(keysOf("watched"), "(none)") << taken;
  EXPECT_EQ(keysOf("mirror"), "h") << "a hold takes no tap";
  EXPECT_EQ(keysOf("loop"), "l");
  // Over the video, the file's keys and then the table as --help has it.
  EXPECT_EQ(KeyList(read), told.substr(0, told.find("The program's keys")) + KeysHelp());
  EXPECT_EQ(KeyList({}), KeysHelp());
}

// KeyPresses turns key events into the character of an action. A key with a hold can't act as it
// goes down, so KeyDown asks for the hold time; then either HoldTimeUp gives the hold's character
// or an earlier KeyUp gives the tap's. A key with a tap alone presses at once. What comes out
// stands for an action and not for the student's key: PageDown tapped gives 'k' though this same
// file ignores the k key.
TEST(BindingsTest, LongPressesAndTapsWhereTheWindowHearsThem) {
  const Bindings read = ReadBindings(
      "PageDown playPause\nhold:PageDown nextChapter\nhold:PageUp previousChapter\n"
      "F5 loop\nk ignore\nhold:Enter ignore\n");
  constexpr int kPageDown = 34, kPageUp = 33, kF5 = 116, kK = 75, kEnter = 13, kF6 = 117;
  using Down = KeyPresses::Down;
  // One event after another as the window hears them, and what each presses.
  struct Step {
    enum { kDown, kHoldTime, kUp } kind;
    int code;
    // The key the program's own table has for this event, '\0' for none. It answers for a tap when
    // the file binds just the hold: PageUp with 'x' here gives 'x' as it comes up.
    char tableKey;
    // An unbound key gives a default Down and an ignored one has givenBack set; taken is false for
    // both, so givenBack is what tells them apart.
    Down down;                    // for kDown
    std::optional<char> pressed;  // for kHoldTime and kUp
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"a tap of a key with a hold: its tap as it comes up",
       {{Step::kDown, kPageDown, '\0', {.taken = true, .press = {}, .waitForHold = true}, {}},
        {Step::kUp, kPageDown, '\0', {}, 'k'}}},
      {"held: the hold's key, and nothing as it comes up",
       {{Step::kDown, kPageDown, '\0', {.taken = true, .press = {}, .waitForHold = true}, {}},
        {Step::kDown, kPageDown, '\0', {.taken = true, .press = {}, .waitForHold = false}, {}},
        {Step::kHoldTime, 0, '\0', {}, '\x12'},
        {Step::kDown, kPageDown, '\0', {.taken = true, .press = {}, .waitForHold = false}, {}},
        {Step::kUp, kPageDown, '\0', {}, std::nullopt}}},
      {"a hold alone: a tap is the key's own in the table",
       {{Step::kDown, kPageUp, 'x', {.taken = true, .press = {}, .waitForHold = true}, {}},
        {Step::kUp, kPageUp, '\0', {}, 'x'}}},
      {"a hold alone, and the key nothing of the table's: a tap is nothing",
       {{Step::kDown, kPageUp, '\0', {.taken = true, .press = {}, .waitForHold = true}, {}},
        {Step::kUp, kPageUp, '\0', {}, std::nullopt}}},
      {"a tap alone: at once, its repeats nothing",
       {{Step::kDown, kF5, '\0', {.taken = true, .press = 'l', .waitForHold = false}, {}},
        {Step::kDown, kF5, '\0', {.taken = true, .press = {}, .waitForHold = false}, {}},
        {Step::kHoldTime, 0, '\0', {}, std::nullopt},
        {Step::kUp, kF5, '\0', {}, std::nullopt},
        {Step::kDown, kF5, '\0', {.taken = true, .press = 'l', .waitForHold = false}, {}}}},
      {"ignored: the focus's own",
       {{Step::kDown,
         kK,
         'k',
         {.taken = false, .press = {}, .waitForHold = false, .givenBack = true},
         {}},
        {Step::kUp, kK, '\0', {}, std::nullopt}}},
      {"a hold ignored: held, nothing",
       {{Step::kDown, kEnter, '\0', {.taken = true, .press = {}, .waitForHold = true}, {}},
        {Step::kHoldTime, 0, '\0', {}, std::nullopt},
        {Step::kUp, kEnter, '\0', {}, std::nullopt}}},
      {"not bound", {{Step::kDown, kF6, '\0', {}, {}}, {Step::kUp, kF6, '\0', {}, std::nullopt}}},
      {"another key's coming up ends nothing",
       {{Step::kDown, kPageDown, '\0', {.taken = true, .press = {}, .waitForHold = true}, {}},
        {Step::kUp, kF5, '\0', {}, std::nullopt},
        {Step::kHoldTime, 0, '\0', {}, '\x12'}}},
  };
  for (const Case& c : cases) {
    // A fresh object for each case, because what is held stays between events and some cases end
    // with a key still down.
    KeyPresses presses(read);
    int n = 0;
    for (const Step& step : c.steps) {
      ++n;
      switch (step.kind) {
        case Step::kDown:
          // Repeats of a held key arrive as further KeyDown calls: still taken, but with no press
          // and no new wait for the hold.
          EXPECT_EQ(presses.KeyDown(step.code, false, false, step.tableKey), step.down)
              << c.what << ", step " << n;
          break;
        case Step::kHoldTime:
          EXPECT_EQ(presses.HoldTimeUp(), step.pressed) << c.what << ", step " << n;
          break;
        case Step::kUp:
          EXPECT_EQ(presses.KeyUp(step.code), step.pressed) << c.what << ", step " << n;
          break;
      }
    }
  }
  // Shift and Ctrl are part of the key.
  KeyPresses presses(ReadBindings("Shift+F5 loop\nCtrl+Up trainer\n"));
  EXPECT_FALSE(presses.KeyDown(kF5, false, false, '\0').taken);
  EXPECT_EQ(presses.KeyDown(kF5, true, false, '\0').press, 'l');
  presses.KeyUp(kF5);
  EXPECT_EQ(presses.KeyDown(38, false, true, '\0').press, 't');
}

// The README's file for two pedals is one the program reads whole.
TEST(BindingsTest, TheReadmesFileForTwoPedalsReadsWhole) {
  const std::string readme = testing::ReadFile(std::string(COURSEWARE_SOURCE) + "/README.md");
  const std::size_t from = readme.find("    # Left pedal");
  ASSERT_NE(from, std::string::npos);
  std::string file;
  // Takes the indented block line by line and ends at the first line without four blanks in front,
  // an empty one included. The indent is cut off, so ReadBindings gets the text as it would stand
  // in a keys file.
  for (std::size_t at = from; at < readme.size() && readme.compare(at, 4, "    ") == 0;) {
    const std::size_t end = readme.find('\n', at);
    file += readme.substr(at + 4, end - at - 4) + "\n";
    at = end + 1;
  }
  const Bindings read = ReadBindings(file);
  EXPECT_TRUE(read.problems.empty()) << ::testing::PrintToString(read.problems);
  EXPECT_EQ(read.bindings.size(), 4u) << file;
}

}  // namespace
}  // namespace corvanta::practice
