// Search across the course: what each query finds, and where, as the index
// grows a lesson at a time.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "search/index.h"

namespace corvanta::search {
namespace {

using Where = Match::Where;

void AddCourse(Index& index) {
  index.Add(
      0,
      {.title = "Tuning Up", .page = "Listen to the open A string.", .chapters = {}, .notes = {}});
  index.Add(1, {.title = "Open Chords",
                .page = "Four chords that open up hundreds of songs.",
                .chapters = {{0, 30, "E minor"}, {30, 60, "The barre F"}},
                .notes = {}});
  index.Add(2, {.title = "Fingerpicking \u00c9tude",
                .page = "A study in <b> arpeggios</b>.",
                .chapters = {},
                .notes = {{83, "thumb behind the neck"}, {95, "\u05d0\u05d1 \U0001F3B8"}}});
}

TEST(SearchTest, ALessonIsFoundByTitlePageChapterAndNote) {
  Index index;
  AddCourse(index);
  struct Case {
    const char* query;
    std::vector<Match> found;
  };
  const std::vector<Case> cases = {
      {"etude", {{.row = 2, .where = Where::kTitle}}},
      {"ETUDE", {{.row = 2, .where = Where::kTitle}}},
      {"barre", {{.row = 1, .where = Where::kChapter, .time = 30.0, .text = "The barre F"}}},
      {"thumb", {{.row = 2, .where = Where::kNote, .time = 83.0, .text = "thumb behind the neck"}}},
      {"\U0001F3B8",
       {{.row = 2, .where = Where::kNote, .time = 95.0, .text = "\u05d0\u05d1 \U0001F3B8"}}},
      {"hundreds",
       {{.row = 1, .where = Where::kPage, .text = "Four chords that open up hundreds of songs."}}},
      {"open",
       {{.row = 0, .where = Where::kPage, .text = "Listen to the open A string."},
        {.row = 1, .where = Where::kTitle}}},
      {"arpeg", {{.row = 2, .where = Where::kPage, .text = "A study in <b> arpeggios</b>."}}},
      {"open songs",
       {{.row = 1, .where = Where::kPage, .text = "Four chords that open up hundreds of songs."}}},
      {"chords barre", {{.row = 1, .where = Where::kTitle}}},  // over two of its fields
      {"pen", {}},                                             // a word's beginning, not its middle
      {"violin", {}},
      {"  ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(index.Find(c.query), c.found) << c.query;
}

TEST(SearchTest, ThePageAroundAMatchIsShownInAFewWords) {
  Index index;
  const std::string page = std::string(200, 'x') + " the barre chord " + std::string(200, 'y');
  index.Add(7, {.title = "T", .page = page, .chapters = {}, .notes = {}});
  const std::vector<Match> found = index.Find("barre");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].where, Where::kPage);
  EXPECT_TRUE(found[0].text.starts_with("\u2026")) << found[0].text;
  EXPECT_TRUE(found[0].text.ends_with("\u2026")) << found[0].text;
  EXPECT_NE(found[0].text.find("the barre chord"), std::string::npos);
  EXPECT_LT(found[0].text.size(), 120u);
}

// Many lessons: most of them in the index's blocks of words, the last ones
// still one by one; both answer alike, in row order, while lessons are
// added from another thread.
TEST(SearchTest, AGrowingIndexAnswersForWhatItHasRead) {
  Index index;
  std::jthread reader([&index] {
    for (std::size_t row = 0; row < 5000; ++row) {
      index.Add(row, {.title = "Lesson " + std::to_string(row),
                      .page = row % 1000 == 7 ? "a rare w\u00f6rd" : "common words",
                      .chapters = {},
                      .notes = {}});
    }
  });
  std::size_t seen = 0;
  while (index.Size() < 5000) {
    const std::vector<Match> found = index.Find("WORD");
    ASSERT_GE(found.size(), seen) << "what was found stays found";
    seen = found.size();
  }
  reader.join();
  const std::vector<Match> rare = index.Find("rare word");
  ASSERT_EQ(rare.size(), 5u);
  for (std::size_t i = 0; i < rare.size(); ++i) EXPECT_EQ(rare[i].row, i * 1000 + 7);
  EXPECT_EQ(index.Find("words").size(), 4995u);
  EXPECT_EQ(index.Find("lesson 4999").size(), 1u);
}

TEST(SearchTest, APagesTextLeavesOutItsScriptsStylesAndMarkup) {
  EXPECT_EQ(PageText("<html><head><title>T</title><style>p{color:red}</style></head>"
                     "<body><h1>Open&nbsp;Chords</h1><script>var x = 'hidden';</script>"
                     "<p>Four <b>chords</b>\n\n&amp; songs<!-- not this --></p></body></html>"),
            "Open\u00a0Chords Four chords & songs");
  EXPECT_EQ(PageText(""), "");
}

}  // namespace
}  // namespace corvanta::search
