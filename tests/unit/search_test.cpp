// Search across the course: what each query finds, and where, as the index
// grows a lesson at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue.h"
#include "html/parse.h"
#include "search/build.h"
#include "search/course_search.h"
#include "search/index.h"
#include "search/page_text.h"
#include "test_support.h"

namespace corvanta::search {
namespace {

using Where = Match::Where;

// A course of four lessons whose words are placed on purpose: some in one field, some in several,
// some in more than one lesson. A word added or moved here changes what the queries below should
// find.
void AddCourse(Index& index) {
  index.Add(
      0,
      {.title = "Tuning Up", .page = "Listen to the open A string.", .chapters = {}, .notes = {}});
  // A chapter is its start, its end and its name; the start, 30, is the time a match on "barre"
  // gives.
  index.Add(1, {.title = "Open Chords",
                .page = "Four chords that open up hundreds of songs.",
                .chapters = {{0, 30, "E minor"}, {30, 60, "The barre F"}},
                .notes = {}});
  // The markup in the page is literal: the index takes text already read from a page, and shows it
  // as given. The second note has Hebrew and an emoji, to be found like any word.
  index.Add(2, {.title = "Fingerpicking \u00c9tude",
                .page = "A study in <b> arpeggios</b>.",
                .chapters = {},
                .notes = {{83, "thumb behind the neck"}, {95, "\u05d0\u05d1 \U0001F3B8"}}});
  index.Add(3, {.title = "Slide Guitar",
                .page = "Open G tuning and a glass slide.",
                .chapters = {},
                .notes = {},
                .chaptersFile = {},
                .workbook = "Tune the low D string down to a D. Practise the slide daily."});
}

// Find gives one match for each lesson found, in row order, and names a single field for it even
// when the words occur in several.
TEST(SearchTest, ALessonIsFoundByTitlePageChapterAndNote) {
  Index index;
  AddCourse(index);
  struct Case {
    const char* query;
    std::vector<Match> found;
  };
  // Take "open": row 0 has it in its page alone, row 1 in title and page, so the title is named,
  // and row 3 in its page. For "open songs" the title of row 1 has just one of the words while its
  // page has both, so the page is named. In "chords barre" no field has both, and the title stands
  // for the lesson. A blank query finds nothing, not everything.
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
        {.row = 1, .where = Where::kTitle},
        {.row = 3, .where = Where::kPage, .text = "Open G tuning and a glass slide."}}},
      {"daily",
       {{.row = 3,
         .where = Where::kWorkbook,
         .text = "Tune the low D string down to a D. Practise the slide daily."}}},
      // The title before the page, the page before the workbook; words
      // spread over the page and the workbook: the title stands for them.
      {"slide", {{.row = 3, .where = Where::kTitle}}},
      {"tun",
       {{.row = 0, .where = Where::kTitle},
        {.row = 3, .where = Where::kPage, .text = "Open G tuning and a glass slide."}}},
      {"string",
       {{.row = 0, .where = Where::kPage, .text = "Listen to the open A string."},
        {.row = 3,
         .where = Where::kWorkbook,
         .text = "Tune the low D string down to a D. Practise the slide daily."}}},
      {"glass daily", {{.row = 3, .where = Where::kTitle}}},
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

TEST(SearchTest, ThePageAroundAMatchIsShownInAFewWordsOfItsOwn) {
  Index index;
  std::string page;
  // About 530 bytes before the match and 470 after it, so text has to be cut on both sides and an
  // ellipsis is due at each end.
  for (int i = 0; i < 60; ++i) page += "before" + std::to_string(i) + " ";
  page += "the Barr\u00e9 chord";
  for (int i = 0; i < 60; ++i) page += " after" + std::to_string(i);
  index.Add(7, {.title = "T", .page = page, .chapters = {}, .notes = {}});
  const std::vector<Match> found = index.Find("barre");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].where, Where::kPage);
  EXPECT_TRUE(found[0].text.starts_with("\u2026")) << found[0].text;
  EXPECT_TRUE(found[0].text.ends_with("\u2026")) << found[0].text;
  EXPECT_NE(found[0].text.find("the Barr\u00e9 chord"), std::string::npos) << "as written";
  // size() counts UTF-8 bytes, not letters: each ellipsis takes three of them and the accented
  // letter two.
  EXPECT_LT(found[0].text.size(), 200u);
  // A run of letters with no blank is cut short, on a character's
  // boundary, and the match is still shown.
  const std::string run = "Fingerpicking \u00c9tude. " + std::string(2000, 'x') + "\u00e9" +
                          std::string(2000, 'y') + " for thumb and three fingers";
  // Over 4,000 bytes without a blank stand before "for thumb", so an excerpt cut only at blanks
  // would take in the whole run.
  index.Add(8, {.title = "T", .page = run, .chapters = {}, .notes = {}});
  // Describe is given the row as well as the query, so it answers for this lesson alone.
  const std::optional<Match> thumb = index.Describe(8, "thumb");
  ASSERT_TRUE(thumb);
  EXPECT_NE(thumb->text.find("for thumb and three"), std::string::npos) << thumb->text;
  EXPECT_LT(thumb->text.size(), 200u);
  EXPECT_TRUE(thumb->text.starts_with("\u2026")) << thumb->text;
  // Here the match is the beginning of the long run itself, so the word that was found has to be
  // cut as well.
  const std::optional<Match> long_ = index.Describe(8, "xxx");
  ASSERT_TRUE(long_);
  EXPECT_LT(long_->text.size(), 200u);
}

// Folding is the platform's, in every script, not only in Latin: the
// index holds folded words, the text shown stays as written.
TEST(SearchTest, EveryScriptIsFoundCaseAndAccentBlind) {
  Index index;
  index.Add(0, {.title = "\u0410\u041a\u041a\u041e\u0420\u0414\u042b"});  // АККОРДЫ
  index.Add(1, {.title = "\u0386\u03a3\u039a\u0397\u03a3\u0397"});        // ΆΣΚΗΣΗ
  index.Add(2, {.title = "Stra\u00dfe", .page = "Na\u00efve \u00c0 la blues"});
  index.Add(3, {.title = "\u00c9tude", .page = "\u05d0\u05d1\u05d2 \u3042\u3044"});
  struct Case {
    const char* query;
    std::vector<std::size_t> rows;
  };
  const std::vector<Case> cases = {
      {"\u0430\u043a\u043a\u043e\u0440\u0434", {0}},  // аккорд
      {"\u03b1\u03c3\u03ba\u03b7\u03c3\u03b7", {1}},  // ασκηση, without its accent
      {"STRA\u00dfE", {2}},
      {"naive a", {2}},
      {"ETUDE", {3}},
      {"\u05d0\u05d1", {3}},
      {"\u3042", {3}},
      {"\u00e9", {3}},
      {"blues st", {2}},  // over two fields
      {"tude", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(index.Rows(c.query), c.rows) << c.query;
  const std::optional<Match> page = index.Describe(2, "naive");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->text, "Na\u00efve \u00c0 la blues");
}

// Many lessons: most of them in the index's blocks of words, the last ones
// still one by one; both answer alike, in row order, while lessons are
// added from another thread.
TEST(SearchTest, AGrowingIndexAnswersForWhatItHasRead) {
  // Declared before the thread that fills it. Should the ASSERT in the loop end the test early,
  // the jthread is joined first, while the index still exists.
  Index index;
  std::jthread reader([&index] {
    for (std::size_t row = 0; row < 5000; ++row) {
      // Rows 7, 1007, 2007, 3007 and 4007 get the rare page, the other 4,995 the common one.
      index.Add(row, {.title = "Lesson " + std::to_string(row),
                      .page = row % 1000 == 7 ? "a rare w\u00f6rd" : "common words",
                      .chapters = {},
                      .notes = {}});
    }
  });
  std::size_t seen = 0;
  // "WORD" begins "words" and, once folded, the accented word too, so it matches every row added.
  // The number found may therefore rise from one pass to the next but not fall.
  while (index.Size() < 5000) {
    const std::vector<Match> found = index.Find("WORD");
    ASSERT_GE(found.size(), seen) << "what was found stays found";
    seen = found.size();
  }
  reader.join();
  const std::vector<Match> rare = index.Find("rare word");
  ASSERT_EQ(rare.size(), 5u);
  for (std::size_t i = 0; i < rare.size(); ++i) EXPECT_EQ(rare[i].row, i * 1000 + 7);
  // 5,000 less the five rare rows, whose word has no s.
  EXPECT_EQ(index.Find("words").size(), 4995u);
  // The last row added, which no later one follows, has to be found as well.
  EXPECT_EQ(index.Find("lesson 4999").size(), 1u);
}

// Scripts, styles, templates, noscript and the head's title give no text, and runs of blanks and
// line ends shrink to one blank.
TEST(SearchTest, APagesTextLeavesOutItsScriptsStylesAndMarkup) {
  struct Case {
    const char* html;
    const char* text;
  };
  // A tag parts words, even an inline one: "un<b>broken</b>" reads as "un broken". A comment does
  // not: "openclose". A no-break space stays what it is, an unknown entity stays as typed, and a
  // number that stands for no character becomes U+FFFD.
  const std::vector<Case> cases = {
      {"<html><head><title>T</title><style>p{color:red}</style></head>"
       "<body><h1>Open&nbsp;Chords</h1><script>var x = '<p>hidden</p>';</script>"
       "<p>Four <b>chords</b>\n\n&amp; songs<!-- not this --></p></body></html>",
       "Open\u00a0Chords Four chords & songs"},
      {"", ""},
      {"<!DOCTYPE html><TITLE>Head</TITLE><P>\u00c9tude &eacute;tude &Eacute;TUDE &#233; "
       "&#xE9;</P>",
       "\u00c9tude \u00e9tude \u00c9TUDE \u00e9 \u00e9"},
      {"<p title=\"a > b\">Text</p><SCRIPT type=x>if (a<b) {}</SCRIPT >after", "Text after"},
      {"<p>seen</p><noscript>no</noscript><template><p>later</p></template><p>too</p>", "seen too"},
      {"a < b &unknown; &lt;tag&gt; &quot;q&quot; &#0; &#x110000;",
       "a < b &unknown; <tag> \"q\" \ufffd \ufffd"},
      {"<p>caf&eacute; &hellip; &mdash; na&iuml;ve</p>", "caf\u00e9 \u2026 \u2014 na\u00efve"},
      {"<p>open<!-- a comment <p>with markup</p> -->close</p>", "openclose"},
      {"<p>un<b>broken</b> word</p>", "un broken word"},
      {"<div><style>", ""},
      {"<p>Tab&#9;and\r\nlines</p>", "Tab and lines"},
      // Past Unicode's last character, as the engine shows it.
      {"a &#2222222222222222222222222 b &#x110000000; c", "a \ufffd b \ufffd c"},
      // The C1 controls no one reads; those that Windows' code page puts
      // letters at read as those letters, as in a browser.
      {"a&#129;b &#128; &#x8d;c &#x9f; &#129", "ab \u20ac c \u0178"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPage(c.html).text, c.text) << c.html;
}

// Asked to stop, the build stops before the next page, not at the end of a
// block of them (closing the window waited for a block of long pages).
TEST(SearchTest, TheBuildStopsBetweenOnePageAndTheNext) {
  Index index;
  std::atomic<int> reads{0};
  // Ten thousand lessons are on offer and stopping is asked for once three have been read. A build
  // that asked only after a block of pages would count more than three.
  BuildIndex(
      index,
      LessonsRead(10000,
                  [&](std::size_t row) {
                    // Counted before the text is returned, so the third read is already in the
                    // number when the build next asks whether to stop.
                    ++reads;
                    return LessonText{.title = "lesson " + std::to_string(row)};
                  }),
      1, [](std::size_t) {}, [&] { return reads >= 3; });
  EXPECT_EQ(reads, 3);
}

// A page nested past any course page's depth is not read (300,000 nested
// elements ran gumbo's freeing of its tree out of stack, and the search
// with it); one just within the bound reads, and elements that close by
// themselves (p, li) nest nothing however many there are.
TEST(SearchTest, APageNestedPastTheBoundIsNotReadAndNothingCrashes) {
  // The tags are opened and never closed, so each div lies inside the one before it and the word
  // "deep" ends up at the given depth.
  const auto nested = [](std::size_t depth, const char* tag) {
    std::string page;
    for (std::size_t i = 0; i < depth; ++i) page += std::string("<") + tag + ">";
    return page + "deep";
  };
  // Past the bound the whole page gives no text, not just the part that lies too deep.
  EXPECT_EQ(ReadPage(nested(300000, "div")).text, "");
  EXPECT_EQ(ReadPage(nested(html::kMostNesting + 1, "div")).text, "");
  // Ten short of the bound, which leaves room for the elements above the divs, such as html and
  // body.
  EXPECT_EQ(ReadPage(nested(html::kMostNesting - 10, "div")).text, "deep");
  // A new p or li closes the one still open, so 20,000 of them stand side by side and the depth
  // stays small.
  EXPECT_EQ(ReadPage(nested(20000, "p")).text, "deep");
  EXPECT_EQ(ReadPage(nested(20000, "li")).text, "deep");
  // Inside a script the tags are mere characters and make no elements, so they add no depth and
  // the paragraph after them is read.
  EXPECT_EQ(ReadPage("<script>" + nested(5000, "b") + "</script><p>seen").text, "seen");
}

TEST(SearchTest, APagesChaptersTrackIsTheFirstOfItsKind) {
  struct Case {
    const char* html;
    const char* chapters;
  };
  // The subtitles track is passed over, and "Chapters" counts whatever its letter case. The src
  // comes back with its entities decoded, "x&amp;y.vtt" as "x&y.vtt", but with its backslash as
  // written. A track without a src gives an empty name, and so does one that is only a script's
  // text.
  const std::vector<Case> cases = {
      {R"(<video><track kind="subtitles" src="a.vtt"><track kind="chapters" src="b.vtt"></video>)",
       "b.vtt"},
      {R"(<video><track KIND="Chapters" src="media\ch.vtt"></video>)", "media\\ch.vtt"},
      {R"(<VIDEO><TRACK src='x&amp;y.vtt' kind=chapters /></VIDEO>)", "x&y.vtt"},
      {R"(<video><track kind="chapters"></video><p>no src</p>)", ""},
      {R"(<script><track kind="chapters" src="no.vtt"></script>)", ""},
      {R"(<p>no video</p>)", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPage(c.html).chapters, c.chapters) << c.html;
  // The track names a file but adds nothing to the page's text.
  EXPECT_EQ(ReadPage(cases[0].html).text, "");
}

// A lesson read as search reads it from a course folder: the page's text,
// the chapters its video names (only a .vtt file of the course), the notes.
TEST(SearchTest, ALessonIsReadFromItsPageAndItsChaptersFile) {
  testing::TempDir course;
  // The byte C9 is the accented capital E in Windows' Latin code page and is not valid UTF-8
  // before a "t". The track's src is relative to the page's folder: from data/, with the
  // backslashes taken as slashes and %20 as a blank, it leads to "media/One ch.vtt".
  course.Write("data/one.htm",
               "<html><head><title>head</title></head><body><h1>\xc9tude in E</h1><video>"
               "<track kind=\"chapters\" src=\"..\\media\\One%20ch.vtt\"></video>"
               "<script>var hidden;</script></body></html>");
  // Two cues make two chapters; the second runs from 12 to 30 seconds and takes its name from the
  // cue's text.
  course.Write("media/One ch.vtt",
               "WEBVTT\n\n00:00.000 --> 00:12.000\nIntro\n\n"
               "00:12.000 --> 00:30.000\nThe barre F\n");
  // This address leads out of the course's folder, so the lesson is left without chapters though
  // its text is still read.
  course.Write("data/away.htm",
               "<body>Away<video><track kind=chapters "
               "src=\"file:///etc/away.vtt\"></video></body>");
  // one.htm does exist beside this page, so it is its name's ending that rules it out, not a
  // missing file.
  course.Write("data/notvtt.htm",
               "<body>Text<video><track kind=chapters src=\"one.htm\"></video></body>");
  course.Write("workbook/one.htm", "<body><p>Capo on the <b>2nd</b> fret</p></body>");
  course.Write("workbook/nopage.htm", "<body>No workbook page</body>");
  const std::string folder = course.str();
  // The workbook's name decides the fallback flag. The string_view makes == compare the letters;
  // two const char* would compare their addresses.
  const auto lesson = [&](const char* page, const char* workbook = "one.htm") {
    return LessonEntry{.title = "T",
                       .videoPage = folder + "/data/" + page,
                       .workbookPage = folder + "/workbook/" + workbook,
                       .document = {},
                       .fallbackVideo = false,
                       .fallbackWorkbook = std::string_view(workbook) == "nopage.htm"};
  };
  const LessonText one = ReadLessonText(lesson("one.htm"), folder, {{5, "mine"}});
  EXPECT_EQ(one.title, "T");
  EXPECT_EQ(one.page, "\u00c9tude in E") << "ANSI read, head and script left out";
  ASSERT_EQ(one.chapters.size(), 2u);
  EXPECT_EQ(one.chapters[1], (practice::Chapter{12, 30, "The barre F"}));
  EXPECT_EQ(one.notes, (practice::Notes{{5, "mine"}}));
  EXPECT_EQ(one.workbook, "Capo on the 2nd fret");
  // nopage.htm is on the disk and has text, so the empty workbook here comes from the flag and not
  // from a failed read.
  EXPECT_EQ(ReadLessonText(lesson("one.htm", "nopage.htm"), folder, {}).workbook, "")
      << "the fallback page is no lesson's";
  EXPECT_EQ(ReadLessonText(lesson("one.htm", "gone.htm"), folder, {}).workbook, "");
  EXPECT_TRUE(ReadLessonText(lesson("away.htm"), folder, {}).chapters.empty());
  EXPECT_TRUE(ReadLessonText(lesson("notvtt.htm"), folder, {}).chapters.empty());
  // Without its video page a lesson keeps its title and its workbook's text; one file gone does
  // not cost the whole lesson.
  const LessonText missing = ReadLessonText(lesson("gone.htm"), folder, {});
  EXPECT_EQ(missing.title, "T");
  EXPECT_EQ(missing.page, "");
  EXPECT_EQ(missing.workbook, "Capo on the 2nd fret") << "a workbook page without a video page";
}

// The index is read on threads of its own: what is read shows at once, the
// count grows to every lesson, and a search ended early stops its reading.
TEST(SearchTest, ACourseSearchGrowsToEveryLessonAndStopsWhenEnded) {
  // Both stand outside the blocks, because the callbacks refer to them and may run until the
  // search in the block has ended.
  std::atomic<bool> held{true};
  std::atomic<std::size_t> reads{0};
  {
    CourseSearch search(
        "",
        LessonsRead(600,
                    [&](std::size_t row) {
                      // Rows 0 to 255 are read freely and those from 256 on wait, which freezes
                      // the reading at a known point where the checks below can look at it.
                      while (row >= 256 && held.load())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      ++reads;
                      return LessonText{.title = row == 3 ? "Barre chords"
                                                          : "Lesson " + std::to_string(row)};
                    }),
        1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (search.Read() < 256 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Exactly the 256 rows let through. "Barre chords", row 3, can be found by now, while row 599
    // is still waiting.
    EXPECT_EQ(search.Read(), 256u);
    EXPECT_FALSE(search.Done());
    EXPECT_EQ(search.Rows("barre"), (std::vector<std::size_t>{3}));
    EXPECT_EQ(search.Rows("lesson 599"), std::vector<std::size_t>{});
    // Reached whatever the checks above find, as they are EXPECTs. An ASSERT failing there would
    // leave the block with a read still waiting for this.
    held = false;
    while (!search.Done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(search.Done());
    EXPECT_EQ(search.Read(), 600u);
    EXPECT_EQ(search.Rows("lesson 599"), std::vector<std::size_t>{599});
  }
  held = true;
  // Back to zero, so the count below belongs to the second search alone.
  reads = 0;
  {
    // The search ends with its block, right after it was made. How many lessons it reads until
    // then varies from run to run, so the check asks just for fewer than all.
    CourseSearch ended("",
                       LessonsRead(100000,
                                   [&](std::size_t row) {
                                     ++reads;
                                     return LessonText{.title = std::to_string(row)};
                                   }),
                       2);
  }
  EXPECT_LT(reads.load(), 100000u) << "its threads stopped when it ended";
}

TEST(SearchTest, WhatTheWindowSaysOfASearch) {
  // Both numbers are grouped by thousands; 7 and 999 are too short for a comma and stay bare.
  EXPECT_EQ(ReadingText(12000, 100000), "Reading pages: 12,000 of 100,000");
  EXPECT_EQ(ReadingText(0, 7), "Reading pages: 0 of 7");
  EXPECT_EQ(Grouped(999), "999");
  EXPECT_EQ(Grouped(1000), "1,000");
  EXPECT_EQ(Grouped(1234567), "1,234,567");
  EXPECT_EQ(FoundText(0), "No lesson matches");
  // One lesson takes the singular, and none has a sentence of its own in place of "0 lessons".
  EXPECT_EQ(FoundText(1), "1 lesson");
  EXPECT_EQ(FoundText(2500), "2,500 lessons");
  EXPECT_EQ(WhereText({.row = 1, .where = Where::kTitle}), "Found in the title");
  // Times show as minutes and two-digit seconds: 10 becomes 0:10, and 83 becomes 1:23. A chapter's
  // name comes before its time, a note's text after it.
  EXPECT_EQ(WhereText({.row = 1, .where = Where::kChapter, .time = 10.0, .text = "The barre F"}),
            "Found in the chapter \u201cThe barre F\u201d at 0:10");
  EXPECT_EQ(WhereText({.row = 1, .where = Where::kNote, .time = 83.0, .text = "thumb"}),
            "Found in your note at 1:23: \u201cthumb\u201d");
  EXPECT_EQ(WhereText({.row = 1, .where = Where::kPage, .text = "open up hundreds"}),
            "Found on the page: \u201copen up hundreds\u201d");
  EXPECT_EQ(WhereText({.row = 1, .where = Where::kWorkbook, .text = "a capo"}),
            "Found in the workbook: \u201ca capo\u201d");
}

TEST(SearchTest, OneCoreIsLeftToTheWindows) {
  // Zero is what std::thread::hardware_concurrency gives when it cannot tell. The search still
  // needs one thread, so neither 0 nor 1 core yields less.
  EXPECT_EQ(SearchThreads(0), 1u);  // unknown
  EXPECT_EQ(SearchThreads(1), 1u);
  EXPECT_EQ(SearchThreads(2), 1u);
  // One fewer than the cores, 4 giving 3, up to a limit: 64 cores give 8 and not 63.
  EXPECT_EQ(SearchThreads(4), 3u);
  EXPECT_EQ(SearchThreads(64), 8u);
}

}  // namespace
}  // namespace corvanta::search
