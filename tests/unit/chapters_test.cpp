// The publisher's chapters: a WebVTT file read as the program shows it and
// as the checker reports it.
#include "practice/chapters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/rules.h"

namespace corvanta::practice {
namespace {

using Kind = ChapterProblem::Kind;

// One file gathers the liberties the reader must allow: a byte-order mark, text after WEBVTT, a
// header line, a NOTE block, a cue with an identifier, times with and without hours, and settings
// behind a time. Tags go, &amp; becomes a plain ampersand, and the two lines of the last title are
// joined by a space.
TEST(ChaptersTest, AFileAsPublishersWriteItReadsAsItsChapters) {
  const ChaptersRead read = ReadChapters(
      "\xEF\xBB\xBFWEBVTT - the etude\r\n"
      "Kind: chapters\r\n"
      "\r\n"
      "NOTE written on Windows\r\n"
      "\r\n"
      "intro\r\n"
      "00:00.000 --> 00:32.500\r\n"
      "Intro\r\n"
      "\r\n"
      "00:00:32.500 --> 00:01:10.000 align:start\r\n"
      "The <b>barre</b> F &amp; C\r\n"
      "\r\n"
      "01:00:00.000 --> 01:00:05.000\r\n"
      "Outro,\r\n"
      "two lines\r\n");
  // The message after << is evaluated only when the check fails, so problems[0] is not touched
  // while the list is empty.
  EXPECT_TRUE(read.problems.empty()) << read.problems[0].message;
  EXPECT_EQ(read.chapters, (std::vector<Chapter>{{0, 32.5, "Intro"},
                                                 {32.5, 70, "The barre F & C"},
                                                 {3600, 3605, "Outro, two lines"}}));
}

TEST(ChaptersTest, LinesMayEndAsAnySystemEndsThem) {
  // The pair \r\n has to count as one line end. Taken as two, it would put a blank line after the
  // timing line and cut the cue off from its title.
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    const ChaptersRead read =
        ReadChapters("WEBVTT" + end + end + "00:01.000 --> 00:02.000" + end + "One" + end + end +
                     "00:02.000 --> 00:03.000" + end + "Two");
    EXPECT_TRUE(read.problems.empty()) << end.size();
    EXPECT_EQ(read.chapters.size(), 2u) << end.size();
  }
}

// \xC9 followed by a plain t is not valid UTF-8, so the byte has to be read as the Windows letter.
TEST(ChaptersTest, AnsiTitlesOfAFileWrittenOnWindowsReadAsTheirLetters) {
  const ChaptersRead read = ReadChapters("WEBVTT\n\n00:01.000 --> 00:02.000\n\xC9tude\n");
  ASSERT_EQ(read.chapters.size(), 1u);
  EXPECT_EQ(read.chapters[0].title, "\u00c9tude");
}

// Each problem the checker reports, with the line it is on; what cannot be
// shown is left out, the rest is kept.
TEST(ChaptersTest, EachProblemIsToldWithItsLine) {
  struct Case {
    const char* name;
    std::string file;
    // The video's length in seconds, if it is known; kPastEnd needs it.
    std::optional<double> length;
    Kind kind;
    int line;
    // How many chapters must still come back beside the problem.
    std::size_t kept;
  };
  const std::vector<Case> cases = {
      {"no header", "00:01.000 --> 00:02.000\nOne\n", {}, Kind::kNoHeader, 1, 0},
      {"a header run on", "WEBVTTX\n\n00:01.000 --> 00:02.000\nOne\n", {}, Kind::kNoHeader, 1, 0},
      {"an empty file", "", {}, Kind::kNoHeader, 1, 0},
      {"minutes of one digit",
       "WEBVTT\n\n0:01.000 --> 00:02.000\nOne\n",
       {},
       Kind::kBadTimestamp,
       3,
       0},
      {"seconds past 59",
       "WEBVTT\n\n00:61.000 --> 01:02.000\nOne\n",
       {},
       Kind::kBadTimestamp,
       3,
       0},
      {"a comma for the point",
       "WEBVTT\n\n00:01,000 --> 00:02.000\nOne\n",
       {},
       Kind::kBadTimestamp,
       3,
       0},
      {"four decimals", "WEBVTT\n\n00:01.0000 --> 00:02.000\nOne\n", {}, Kind::kBadTimestamp, 3, 0},
      {"no arrow", "WEBVTT\n\nid\n00:01.000 00:02.000\nOne\n", {}, Kind::kBadTimestamp, 4, 0},
      {"an end before the start",
       "WEBVTT\n\n00:05.000 --> 00:02.000\nOne\n",
       {},
       Kind::kBadTimestamp,
       3,
       0},
      {"no timing line", "WEBVTT\n\njust an id\n", {}, Kind::kBadTimestamp, 3, 0},
      {"out of order",
       "WEBVTT\n\n00:10.000 --> 00:20.000\nTwo\n\n00:01.000 --> 00:05.000\nOne\n",
       {},
       Kind::kOutOfOrder,
       6,
       2},
      {"overlapping",
       "WEBVTT\n\n00:01.000 --> 00:20.000\nOne\n\n00:10.000 --> 00:30.000\nTwo\n",
       {},
       Kind::kOverlap,
       6,
       2},
      {"an empty title",
       "WEBVTT\n\n00:01.000 --> 00:02.000\n<b> </b>\n",
       {},
       Kind::kEmptyTitle,
       3,
       0},
      {"no title at all",
       "WEBVTT\n\n00:01.000 --> 00:02.000\n\n00:02.000 --> 00:03.000\nTwo\n",
       {},
       Kind::kEmptyTitle,
       3,
       1},
      {"past the video's end", "WEBVTT\n\n00:01.000 --> 02:00.000\nOne\n", 90.0, Kind::kPastEnd, 3,
       1},
  };
  for (const Case& c : cases) {
    const ChaptersRead read = ReadChapters(c.file, c.length);
    // Exactly one problem each, so one fault must not set off another: cues out of order, for
    // instance, are not called overlapping as well. The assertion also guards the index in the
    // lines below.
    ASSERT_EQ(read.problems.size(), 1u) << c.name;
    EXPECT_EQ(read.problems[0].kind, c.kind) << c.name << ": " << read.problems[0].message;
    EXPECT_EQ(read.problems[0].line, c.line) << c.name;
    EXPECT_FALSE(read.problems[0].message.empty()) << c.name;
    EXPECT_EQ(read.chapters.size(), c.kept) << c.name;
  }
  // Without a known length nothing is past the end; a chapter ending with
  // the video, within the rounding of a length, is not.
  EXPECT_TRUE(ReadChapters("WEBVTT\n\n00:01.000 --> 02:00.000\nOne\n").problems.empty());
  // 01:30.200 is 90.2 seconds, 0.2 past the stated length of 90, and must still pass.
  EXPECT_TRUE(ReadChapters("WEBVTT\n\n00:01.000 --> 01:30.200\nOne\n", 90.0).problems.empty());
}

TEST(ChaptersTest, ChaptersOutOfOrderAreShownInTheOrderTheyPlay) {
  const ChaptersRead read =
      ReadChapters("WEBVTT\n\n00:10.000 --> 00:20.000\nTwo\n\n00:01.000 --> 00:05.000\nOne\n");
  ASSERT_EQ(read.chapters.size(), 2u);
  EXPECT_EQ(read.chapters[0].title, "One");
  EXPECT_EQ(read.chapters[1].title, "Two");
}

// The entities decode to angle brackets that stay in the title, although a written tag such as <b>
// is removed. Tags therefore have to go before entities are decoded, or this title would be lost
// as a tag. The control bytes \x01 and \x1b are dropped, and the printable [31m behind them
// remains.
TEST(ChaptersTest, AHostileTitleIsPlainTextWithoutControlCharacters) {
  const ChaptersRead read = ReadChapters(
      "WEBVTT\n\n00:01.000 --> 00:02.000\n&lt;img src=x onerror=alert(1)&gt;\x01\x1b[31m\n");
  ASSERT_EQ(read.chapters.size(), 1u);
  EXPECT_EQ(read.chapters[0].title, "<img src=x onerror=alert(1)>[31m");
}

TEST(ChaptersTest, AFileOfTooManyCuesKeepsTheFirstOnes) {
  std::string file = "WEBVTT\n";
  // Cue i runs from second i to i + 1, so neighbours touch without overlapping and the excess is
  // the only fault. The five surplus cues together must give one problem, not five.
  for (std::size_t i = 0; i < kMostChapters + 5; ++i) {
    file += "\n" + VttTime(static_cast<double>(i)) + " --> " + VttTime(static_cast<double>(i) + 1) +
            "\nC\n";
  }
  const ChaptersRead read = ReadChapters(file);
  EXPECT_EQ(read.chapters.size(), kMostChapters);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0].kind, Kind::kTooMany);
}

// 3723 seconds are 1 hour, 2 minutes and 3 seconds; the half millisecond on top is rounded up to
// .001.
TEST(ChaptersTest, TimesAreWrittenAsTheFormatWritesThem) {
  EXPECT_EQ(VttTime(0), "00:00:00.000");
  EXPECT_EQ(VttTime(65.25), "00:01:05.250");
  EXPECT_EQ(VttTime(3723.0005), "01:02:03.001");
}

}  // namespace
}  // namespace corvanta::practice

namespace corvanta::practice {
namespace {

// The first two chapters touch at 30, and 75 to 80 belongs to none, so the cases below can test
// both a shared border and a gap.
const std::vector<Chapter> kChapters = {{0, 30, "Intro"}, {30, 75, "Verse"}, {80, 120, "Solo"}};

// Ctrl+Left and Ctrl+Right as students know them from video sites.
TEST(ChapterRulesTest, ThePreviousAndNextChaptersAreWhereVideoSitesHaveThem) {
  struct Case {
    double position;
    std::optional<double> previous, next;
  };
  // Previous goes to the start of the chapter being played, or to the one before it when that
  // start has only just passed: at 33 it gives 30, but at 80.5 it gives 30 and not 80. In the
  // first chapter it stays at 0. Next is the first start after the position, and there is none
  // once the solo has begun.
  const std::vector<Case> cases = {
      {0, 0.0, 30.0},
      {10, 0.0, 30.0},
      {29.9, 0.0, 30.0},
      {30.02, 0.0, 80.0},  // at the verse's start, as a seek there leaves it {31, 0.0, 80.0},   //
                           // in the verse's first 2 s: the intro
      {33, 30.0, 80.0},
      {77, 30.0, 80.0},  // between chapters: the verse began last
      {80.5, 30.0, {}},
      {100, 80.0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviousChapterStart(kChapters, c.position), c.previous) << c.position;
    EXPECT_EQ(NextChapterStart(kChapters, c.position), c.next) << c.position;
  }
  EXPECT_EQ(PreviousChapterStart({}, 10), std::nullopt);
  EXPECT_EQ(NextChapterStart({}, 10), std::nullopt);
  EXPECT_EQ(ChapterAt(kChapters, 40)->title, "Verse");
  EXPECT_EQ(ChapterAt(kChapters, 77), nullptr) << "between chapters";
  EXPECT_EQ(ChapterAt(kChapters, 120), nullptr) << "a chapter's end is the next one's";
}

// A page names its chapters file; only a .vtt file inside the course folder
// is read, whatever the page writes.
TEST(ChapterRulesTest, OnlyAChaptersFileOfTheCourseIsRead) {
  // The folder has a blank, which the address writes as %20, so the address must be decoded before
  // the two can be compared.
  const std::string course = "/home/ann/Guitar course";
  const std::string url = "file:///home/ann/Guitar%20course/";
  EXPECT_EQ(ChaptersPath(url + "data/etude.vtt", course), course + "/data/etude.vtt");
  // The fragment #t=1 is cut off, %C3%A9 becomes one accented letter, and the ending counts in any
  // letter case.
  EXPECT_EQ(ChaptersPath(url + "data/%C3%A9tude.VTT#t=1", course), course + "/data/\u00e9tude.VTT");
  EXPECT_EQ(ChaptersPath("FILE:///home/ann/Guitar%20course/data/a.vtt", course),
            course + "/data/a.vtt");
  EXPECT_EQ(ChaptersPath("file:///C:/Users/Ann/Guitar%20course/data/a.vtt",
                         "C:\\Users\\Ann\\Guitar course"),
            "C:\\Users\\Ann\\Guitar course\\data\\a.vtt")
      << "a Windows folder, the drive's letter as Internet Explorer writes it";
  // Each address breaks one rule. %2E%2E is an encoded "..", so steps upward must be looked for
  // after decoding. "Guitar course2" begins with the course's name, so the match has to end at a
  // separator. %00 puts a zero byte before the .txt ending, and the web addresses fail although
  // one of them contains the course's path.
  for (const std::string& bad : std::vector<std::string>{
           url + "../secret.vtt",
           url + "data/%2E%2E/%2E%2E/x.vtt",
           url + "data//x.vtt",
           url + "data/notes.txt",
           url + "data/x.vtt%00.txt",
           "file:///home/ann/Guitar%20course2/x.vtt",
           "file:///etc/x.vtt",
           "http://example.com/x.vtt",
           "https://example.com/home/ann/Guitar%20course/x.vtt",
           std::string(),
       }) {
    EXPECT_EQ(ChaptersPath(bad, course), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace corvanta::practice
