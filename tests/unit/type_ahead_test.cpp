// Finding a lesson by typing the start of its title: each row a key typed
// after the last (or after a pause), where the list then stands.
#include "core/type_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace corvanta {
namespace {

using namespace std::chrono_literals;

const std::vector<std::string_view> kTitles = {
    "Tuning Up",   "Open Chords", "Strumming", "Your First Song", "Fingerpicking \u00c9tude",
    "Open Tunings"};

struct Typed {
  std::string_view key;
  std::chrono::milliseconds after;  // since the key before
  int current;                      // the row chosen when it is typed
  std::optional<std::size_t> goesTo;
};

TEST(TypeAheadTest, KeysTypedGoToTheTitleTheyBegin) {
  const std::vector<std::vector<Typed>> cases = {
      // A letter goes to the next title it begins, from the chosen row on.
      {{"o", 5s, 0, 1}, {"o", 100ms, 1, 5}, {"o", 100ms, 5, 1}},
      {{"O", 5s, -1, 1}},
      // Letters in quick succession are one start; the chosen row stays
      // while it still fits.
      {{"o", 5s, 0, 1},
       {"p", 100ms, 1, 1},
       {"e", 100ms, 1, 1},
       {"n", 100ms, 1, 1},
       {" ", 100ms, 1, 1},
       {"t", 100ms, 1, 5}},
      // After a pause a letter starts again.
      {{"o", 5s, 0, 1}, {"s", 1500ms, 1, 2}},
      // Case and accents do not count.
      {{"\u00c9", 5s, 0, std::nullopt}, {"f", 5s, 0, 4}, {"i", 100ms, 4, 4}},
      // Nothing found: nothing moves, and the next key starts again.
      {{"x", 5s, 2, std::nullopt},
       {"?", 100ms, 2, std::nullopt},
       {"o", 100ms, 2, 5},
       {"s", 5s, 5, 2},
       {"z", 100ms, 2, std::nullopt},
       {"t", 100ms, 2, 0}},
      // Wrapping past the last row.
      {{"t", 5s, 5, 0},
       {"u", 100ms, 0, 0},
       {"n", 100ms, 0, 0},
       {"i", 100ms, 0, 0},
       {"n", 100ms, 0, 0},
       {"g", 100ms, 0, 0},
       {" ", 100ms, 0, 0},
       {"u", 100ms, 0, 0}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    TypeAhead typing;
    TypeAhead::Clock::time_point now{};
    for (std::size_t k = 0; k < cases[c].size(); ++k) {
      const Typed& typed = cases[c][k];
      now += typed.after;
      EXPECT_EQ(typing.Type(kTitles, typed.current, typed.key, now), typed.goesTo)
          << "case " << c << ", key " << k << " (" << typed.key << ")";
    }
  }
}

TEST(TypeAheadTest, AnEmptyListOrAKeyOfNoCharacterFindsNothing) {
  TypeAhead typing;
  EXPECT_EQ(typing.Type({}, -1, "a", {}), std::nullopt);
  EXPECT_EQ(typing.Type(kTitles, 0, "", {}), std::nullopt);
  TypeAhead fresh;
  EXPECT_EQ(fresh.Type(kTitles, 9, "s", {}), 2u) << "a row past the end is none";
}

}  // namespace
}  // namespace corvanta
