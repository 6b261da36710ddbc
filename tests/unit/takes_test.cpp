// The student's takes as the program keeps them: their names, the limits
// on how many and how much, their WAV files written as they record and read
// back, their folder, and their records in the course's database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "store/course_store.h"
#include "synth.h"
#include "takes/folder.h"
#include "takes/limits.h"
#include "takes/listing.h"
#include "takes/names.h"
#include "takes/wav.h"
#include "test_support.h"

namespace corvanta::takes {
namespace {

using practice::DayOfDate;
using practice::Span;

// A section's take whose numbers agree with the default arguments: the 8 seconds from 12,000 to
// 20,000 ms last 10 seconds at 80 percent speed, and 10 s × 48,000 samples × 2 bytes plus a
// 44-byte header make 960,044 bytes. Length, size, day and moment stay the same when a test passes
// another span or speed, so such takes suit only tests that don't compare these with the span.
Take ASectionsTake(const std::string& lesson = "data/lesson03.htm", Span span = {12000, 20000},
                   int speed = 80) {
  return {.lesson = lesson,
          .span = span,
          .speed = speed,
          .day = DayOfDate(2027, 1, 4),
          .recordedAtMs = 1'799'000'000'000,
          .seconds = 10,
          .bytes = 960'044,
          .file = ""};
}

// The lesson part drops folders, with either slash, and the extension in either case. A run of
// other characters becomes one hyphen, so "é: " in the third case leaves "Barr-Akkorde", and a key
// with nothing left falls back to "lesson". Times round to tenths, 61,250 ms giving 1m01.3s, and
// minutes run past 59 instead of turning into hours.
TEST(TakeNamesTest, ANameTellsTheLessonSectionDayAndSpeed) {
  struct Case {
    Take take;
    const char* name;
  };
  // A take begun by hand has no span, so its name gives only the start: 65,040 ms becomes
  // "from-1m05.0s".
  Take byHand = ASectionsTake("data/lesson03.htm");
  byHand.span.reset();
  byHand.fromMs = 65'040;
  byHand.speed = 100;
  const Case cases[] = {
      {ASectionsTake(), "lesson03_0m12.0s-0m20.0s_2027-01-04_80pct.wav"},
      {ASectionsTake("data/les son%02.htm", {500, 61'250}, 25),
       "les-son-02_0m00.5s-1m01.3s_2027-01-04_25pct.wav"},
      {ASectionsTake("Lektionen\\Barré: Akkorde.HTM", {0, 3'600'000}, 200),
       "Barr-Akkorde_0m00.0s-60m00.0s_2027-01-04_200pct.wav"},
      {ASectionsTake("data/\u30ae\u30bf\u30fc.htm"), "lesson_0m12.0s-0m20.0s_2027-01-04_80pct.wav"},
      {ASectionsTake(".htm"), "htm_0m12.0s-0m20.0s_2027-01-04_80pct.wav"},
      {byHand, "lesson03_from-1m05.0s_2027-01-04_100pct.wav"},
  };
  // The callback tells whether a name is already in use; answering false keeps a number off the
  // name. Each name made must also pass IsTakeFileName, because TakePath gives no path for a name
  // that fails it.
  for (const Case& c : cases) {
    const std::string name = TakeFileName(c.take, [](const std::string&) { return false; });
    EXPECT_EQ(name, c.name);
    EXPECT_TRUE(IsTakeFileName(name)) << name;
  }
  // A long key is cut; the name stays a name.
  const std::string longName =
      TakeFileName(ASectionsTake(std::string(500, 'x') + ".htm"), [](auto&) { return false; });
  EXPECT_TRUE(IsTakeFileName(longName)) << longName;
}

// The callback looks in the names gathered so far, and each new name is added only after
// TakeFileName returns. The first therefore stays plain, and the count starts at _2.
TEST(TakeNamesTest, TheSameTakeAgainThatDayIsNumbered) {
  std::vector<std::string> kept;
  for (int i = 0; i < 3; ++i) {
    kept.push_back(TakeFileName(ASectionsTake(), [&](const std::string& name) {
      return std::find(kept.begin(), kept.end(), name) != kept.end();
    }));
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"lesson03_0m12.0s-0m20.0s_2027-01-04_80pct.wav",
                                            "lesson03_0m12.0s-0m20.0s_2027-01-04_80pct_2.wav",
                                            "lesson03_0m12.0s-0m20.0s_2027-01-04_80pct_3.wav"}));
}

// The check is about safe characters and length, not the full pattern of a made name: "a.wav"
// passes. Folders, drive letters, leading or doubled dots, spaces, control characters, percent
// signs and letters outside ASCII are refused.
TEST(TakeNamesTest, OnlyANameTheProgramGivesIsEverOpened) {
  for (const char* name : {"a.wav", "lesson03_0m12.0s-0m20.0s_2027-01-04_80pct_2.wav"}) {
    EXPECT_TRUE(IsTakeFileName(name)) << name;
  }
  for (const char* name : {"", ".wav", "x.mp3", "../x.wav", "..\\x.wav", "a/b.wav", "a\\b.wav",
                           "C:x.wav", ".hidden.wav", "a..wav", "a..b.wav", "a b.wav", "a\n.wav",
                           "a%2f.wav", "x.wav ", "\u00e9.wav"}) {
    EXPECT_FALSE(IsTakeFileName(name)) << name;
  }
  // The longest name allowed is 200 characters with its extension: 196 + 4 passes, 197 + 4 does
  // not.
  EXPECT_FALSE(IsTakeFileName(std::string(197, 'a') + ".wav"));
  EXPECT_TRUE(IsTakeFileName(std::string(196, 'a') + ".wav"));
}

// The list shows whole seconds where the file name keeps tenths, so 65,400 ms reads 1:05.
TEST(TakeNamesTest, ATakesSpanAsTheListShowsIt) {
  EXPECT_EQ(TakeSpanText(ASectionsTake()), "0:12\u20130:20");
  Take byHand = ASectionsTake();
  byHand.span.reset();
  byHand.fromMs = 65'400;
  EXPECT_EQ(TakeSpanText(byHand), "from 1:05");
}

TEST(TakeLimitsTest, FiftyASectionTwoGigabytesACourseAndNothingWhenNothingIsKept) {
  const std::string lesson = "data/lesson03.htm";
  const Span section{12000, 20000};
  // 49 takes leave room for one more, and the 50th added below fills the section. Their bytes,
  // about 47 million, stay far under the course's limit, so only the count decides here.
  std::vector<Take> takes(49, ASectionsTake(lesson, section));
  EXPECT_EQ(WhyNotRecord(takes, lesson, section, 1'000'000, true), Refusal::kNone);
  // The same call with the last argument false is refused although there is room, so keeping
  // nothing is a reason of its own.
  EXPECT_EQ(WhyNotRecord(takes, lesson, section, 1'000'000, false), Refusal::kNotKept);
  takes.push_back(ASectionsTake(lesson, section));
  EXPECT_EQ(WhyNotRecord(takes, lesson, section, 1'000'000, true), Refusal::kSectionFull);
  // Another section, another lesson's same span, a take by hand: free.
  EXPECT_EQ(WhyNotRecord(takes, lesson, Span{12000, 20001}, 1, true), Refusal::kNone);
  EXPECT_EQ(WhyNotRecord(takes, "data/lesson04.htm", section, 1, true), Refusal::kNone);
  EXPECT_EQ(WhyNotRecord(takes, lesson, std::nullopt, 1, true), Refusal::kNone);
  // 50 takes of 960,044 bytes: 48,002,200 of 2,000,000,000.
  EXPECT_EQ(WhyNotRecord(takes, lesson, std::nullopt, 1'951'997'800, true), Refusal::kNone);
  // The sum may reach the limit but not pass it: 48,002,200 + 1,951,997,800 is exactly
  // 2,000,000,000 and is allowed, one byte more is refused.
  EXPECT_EQ(WhyNotRecord(takes, lesson, std::nullopt, 1'951'997'801, true), Refusal::kCourseFull);
  for (const Refusal r : {Refusal::kNotKept, Refusal::kSectionFull, Refusal::kCourseFull}) {
    EXPECT_FALSE(RefusalText(r).empty());
  }
  EXPECT_EQ(RefusalText(Refusal::kNone), "");
}

// Binary mode keeps Windows from changing line ends, which would spoil the size and header
// comparisons. A file that can't be opened reads as "".
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Half a second at 48,000 samples a second is 24,000 samples, or 48,000 bytes at two bytes each.
// They are written in 24 pieces of 1,000, so the writer has to carry its totals from one call to
// the next.
TEST(TakeWavTest, WhatIsRecordedReadsBack) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "take.wav").string();
  std::string error;
  auto writer = WavWriter::Create(path, {.rate = 48000, .channels = 1}, error);
  ASSERT_NE(writer, nullptr) << error;
  const std::vector<float> tone = synth::Tone(110, 48000, 0.5, 0.8);
  for (std::size_t at = 0; at < tone.size(); at += 1000) {
    EXPECT_EQ(
        writer->Write(std::span(tone).subspan(at, std::min<std::size_t>(1000, tone.size() - at))),
        "");
  }
  EXPECT_DOUBLE_EQ(writer->Seconds(), 0.5);
  EXPECT_EQ(writer->Bytes(), 44 + 48000);
  // The file is read while the writer still exists, so Finish itself must have put the sound and
  // the final header on disk, not the destructor.
  EXPECT_EQ(writer->Finish(), "");
  const std::string bytes = Bytes(path);
  EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), 44 + 48000);
  EXPECT_EQ(bytes.substr(0, 44), WavHeader({.rate = 48000, .channels = 1}, 48000));
  const WavReading reading = ReadWav(bytes);
  ASSERT_TRUE(reading.sound.has_value()) << reading.error;
  EXPECT_EQ(reading.sound->format, (SoundFormat{.rate = 48000, .channels = 1}));
  ASSERT_EQ(reading.sound->samples.size(), tone.size());
  for (std::size_t i = 0; i < tone.size(); ++i) {
    // Storing a sample in 16 bits rounds it, so one step of 1/32767 is allowed. ASSERT stops at
    // the first wrong sample instead of reporting thousands.
    ASSERT_NEAR(reading.sound->samples[i], tone[i], 1.0 / 32767) << i;
  }
  // A take is never written over another's file.
  EXPECT_EQ(WavWriter::Create(path, {}, error), nullptr);
  EXPECT_NE(error, "");
  EXPECT_EQ(Bytes(path), bytes);
}

TEST(TakeWavTest, ATakeWhoseEndWasNeverWrittenPlaysWhatCame) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "cut.wav").string();
  std::string error;
  {
    // The inner block destroys the writer, closing the file before it is read, without calling
    // Finish.
    auto writer = WavWriter::Create(path, {}, error);
    ASSERT_NE(writer, nullptr);
    const std::vector<float> tone = synth::Tone(220, 48000, 0.1);
    ASSERT_EQ(writer->Write(tone), "");
    // The program ends here: no Finish.
  }
  std::string bytes = Bytes(path);
  bytes.push_back('\x01');  // half a sample, as a power cut leaves it
  const WavReading reading = ReadWav(bytes);
  ASSERT_TRUE(reading.sound.has_value()) << reading.error;
  // 0.1 s gives 4,800 whole samples; the odd byte after them is dropped and is no error. This
  // differs from a finished header that promises more than is there, which the next test expects
  // to be "cut short".
  EXPECT_EQ(reading.sound->samples.size(), 4800u);
}

TEST(TakeWavTest, FilesThatAreNoTakeSayWhy) {
  // Eight bytes of 16-bit stereo are four samples, two for each channel; the reader's count covers
  // both channels together.
  const std::string take = WavHeader({.rate = 44100, .channels = 2}, 8) + std::string(8, '\0');
  struct Case {
    std::string bytes;
    const char* error;  // "" when it reads
    std::size_t samples;
  };
  // Bytes 12 to 35 are the format chunk, an 8-byte head and 16 bytes of content, and the data
  // chunk begins at 36. The cases below rebuild files from these parts. The length is given for
  // literals holding zero bytes, which would otherwise end the string early.
  const std::string fmt = take.substr(12, 24);
  std::string list = "LIST";
  list += std::string("\x03\0\0\0abc\0", 8);  // an odd chunk and its pad byte
  const Case cases[] = {
      {take, "", 4},
      {std::string("RIFF\0\0\0\0WAVE", 12) + list + fmt + take.substr(36), "", 4},
      {take.substr(0, take.size() - 1), "cut short", 0},
      {take.substr(0, 40), "cut short", 0},
      {"", "not a WAV file", 0},
      {"RIFX" + take.substr(4), "not a WAV file", 0},
      {"ID3\x03 an mp3", "not a WAV file", 0},
      {[&] {
         // Byte 20 starts the format code, where 1 means PCM.
         std::string floats = take;
         floats[20] = 3;  // IEEE floats
         return floats;
       }(),
       "not 16-bit PCM sound of one or two channels", 0},
      {[&] {
         // Byte 22 is the low byte of the channel count.
         std::string six = take;
         six[22] = 6;
         return six;
       }(),
       "not 16-bit PCM sound of one or two channels", 0},
      {std::string("RIFF\0\0\0\0WAVE", 12) + take.substr(36), "not a WAV file", 0},
  };
  for (const Case& c : cases) {
    const WavReading reading = ReadWav(c.bytes);
    EXPECT_EQ(reading.error, c.error) << c.bytes.size();
    // A reading has either sound or an error, not both.
    EXPECT_EQ(reading.sound.has_value(), std::string(c.error).empty());
    if (reading.sound) {
      EXPECT_EQ(reading.sound->samples.size(), c.samples);
    }
  }
}

TEST(TakeFolderTest, ATakesFileThereMissingOrDamaged) {
  testing::TempDir dir;
  const std::string database = (dir.path() / "course-1a2b.sqlite").string();
  const std::string folder = TakesFolderFor(database);
  EXPECT_EQ(folder, (dir.path() / "course-1a2b-takes").string());
  std::filesystem::create_directories(folder);
  Take take = ASectionsTake();
  take.file = "lesson03_0m12.0s-0m20.0s_2027-01-04_80pct.wav";
  EXPECT_EQ(TakePath(folder, take), folder + "/" + take.file);
  EXPECT_EQ(StateOf(folder, take), FileState::kMissing);
  std::string error;
  auto writer = WavWriter::Create(TakePath(folder, take), {}, error);
  ASSERT_NE(writer, nullptr) << error;
  ASSERT_EQ(writer->Write(synth::Tone(110, 48000, 0.2)), "");
  ASSERT_EQ(writer->Finish(), "");
  // The record takes the size really written, 44 + 9,600 × 2 = 19,244 bytes, in place of the
  // helper's 960,044, so that record and file agree before the damage below.
  take.bytes = writer->Bytes();
  EXPECT_EQ(StateOf(folder, take), FileState::kThere);
  // Shortened, or written over with something else of the same size.
  std::filesystem::resize_file(TakePath(folder, take), 1000);
  EXPECT_EQ(StateOf(folder, take), FileState::kDamaged);
  // The size matches the record again, so comparing sizes alone would not find this damage; the
  // content has to be looked at too.
  std::ofstream(TakePath(folder, take), std::ios::binary) << std::string(take.bytes, 'x');
  EXPECT_EQ(StateOf(folder, take), FileState::kDamaged);
  EXPECT_EQ(RemoveTakeFile(folder, take), "");
  EXPECT_FALSE(std::filesystem::exists(TakePath(folder, take)));
  EXPECT_EQ(RemoveTakeFile(folder, take), "") << "a file already gone";
  // A name from a database written by hand is never joined to the folder.
  dir.Write("secret.wav", "keep");
  // From the takes' folder this name leads to the file just written beside it. TakePath answers
  // with an empty path, so the state is missing and removing does nothing, yet reports no error.
  take.file = "../secret.wav";
  EXPECT_EQ(TakePath(folder, take), "");
  EXPECT_EQ(StateOf(folder, take), FileState::kMissing);
  EXPECT_EQ(RemoveTakeFile(folder, take), "");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "secret.wav"));
}

TEST(TakeListingTest, EachRowAsTheListShowsAndAScreenReaderReadsIt) {
  Take byHand = ASectionsTake();
  byHand.span.reset();
  byHand.fromMs = 65'000;
  // The length rounds to the nearest second: 74.6 s shows as 1:15.
  byHand.seconds = 74.6;
  struct Case {
    Take take;
    FileState state;
    std::string row;
  } cases[] = {
      {ASectionsTake(), FileState::kThere,
       "2027-01-04 \u00b7 0:12\u20130:20 \u00b7 80\u00a0% \u00b7 0:10\u00a0long"},
      {ASectionsTake(), FileState::kMissing,
       "2027-01-04 \u00b7 0:12\u20130:20 \u00b7 80\u00a0% \u00b7 0:10\u00a0long (file missing)"},
      {ASectionsTake(), FileState::kDamaged,
       "2027-01-04 \u00b7 0:12\u20130:20 \u00b7 80\u00a0% \u00b7 0:10\u00a0long (file damaged)"},
      {byHand, FileState::kThere,
       "2027-01-04 \u00b7 from 1:05 \u00b7 80\u00a0% \u00b7 1:15\u00a0long"},
  };
  for (const Case& c : cases) EXPECT_EQ(TakeRowText(c.take, c.state), c.row);
}

// All four takes share one day and moment, so the order expected here follows their ids and places
// in the list, not the time recorded.
TEST(TakeListingTest, TheLessonsTakesNewestFirstAndTheOneShiftRHears) {
  Take first = ASectionsTake();
  first.id = 1;
  Take other = ASectionsTake("data/lesson04.htm");
  other.id = 2;
  Take second = ASectionsTake("data/lesson03.htm", {30000, 34000});
  second.id = 3;
  Take byHand = ASectionsTake();
  byHand.id = 4;
  byHand.span.reset();
  const std::vector<Take> all = {first, other, second, byHand};

  std::vector<std::int64_t> listed;
  for (const Take& take : LessonTakesNewestFirst(all, "data/lesson03.htm"))
    listed.push_back(take.id);
  EXPECT_EQ(listed, (std::vector<std::int64_t>{4, 3, 1}));
  EXPECT_TRUE(LessonTakesNewestFirst(all, "data/lesson09.htm").empty());

  struct Case {
    std::optional<Span> looping;
    std::optional<std::int64_t> heard;
  } cases[] = {
      {std::nullopt, 3},        // none loops: the lesson's newest of a section
      {Span{12000, 20000}, 1},  // the section that loops, though older
      {Span{30000, 34000}, 3},
      {Span{1000, 2000}, std::nullopt},  // a section with no take
  };
  for (const Case& c : cases) {
    const std::optional<Take> heard = LastTakeToHear(all, "data/lesson03.htm", c.looping);
    EXPECT_EQ(heard ? std::optional(heard->id) : std::nullopt, c.heard);
  }
  EXPECT_FALSE(LastTakeToHear({byHand}, "data/lesson03.htm", std::nullopt))
      << "a take begun by hand has no pass to be heard over";
}

// Passes count from 1. In turn, the odd ones are the lesson's and the even ones the take's;
// otherwise each pass is the take's.
TEST(TakeListingTest, HeardInTurnTheLessonsPassComesFirst) {
  for (int pass = 1; pass <= 4; ++pass) {
    EXPECT_TRUE(PassIsTheTakes(false, pass)) << pass;
    EXPECT_EQ(PassIsTheTakes(true, pass), pass % 2 == 0) << pass;
  }
}

}  // namespace
}  // namespace corvanta::takes
