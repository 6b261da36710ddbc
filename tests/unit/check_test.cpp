// The course checker: one small course per kind of finding, each with the
// exact findings it must give, on top of a course that checks clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "check/checker.h"
#include "check/html_refs.h"
#include "check/kinds.h"
#include "check/media.h"
#include "check/report.h"
#include "test_support.h"

namespace corvanta::check {
namespace {

using testing::ScopedChdir;
using testing::TempDir;

// MP4 boxes, enough for the checker to find a track's codec.
std::string BoxOf(std::string_view type, const std::string& body) {
  // A box starts with its size and its type, four bytes each, which is the 8 added here. The size
  // is big-endian and counts the header as well: a body of 100 bytes gives 108, written 00 00 00
  // 6C.
  const auto size = static_cast<std::uint32_t>(body.size() + 8);
  std::string box = {static_cast<char>(size >> 24), static_cast<char>(size >> 16),
                     static_cast<char>(size >> 8), static_cast<char>(size)};
  return box + std::string(type) + body;
}

// Builds just enough of a file to lead the checker to a codec: brand and codec are four characters
// each, and the codec's box sits inside stsd, stbl, minf, mdia, trak and moov. With ftyp at 16
// bytes and mdat at 108, moov starts at offset 124, so a reader has to step over the media data by
// its size to reach it.
std::string Mp4(std::string_view brand, std::string_view codec) {
  // The eight bytes before the codec's box are the version and flags, all zero, and a big-endian
  // entry count of 1.
  const std::string stsd =
      BoxOf("stsd", std::string(7, '\0') + '\1' + BoxOf(codec, std::string(16, '\0')));
  const std::string moov =
      BoxOf("moov", BoxOf("trak", BoxOf("mdia", BoxOf("minf", BoxOf("stbl", stsd)))));
  // The movie box after the media data, as many encoders write it.
  return BoxOf("ftyp", std::string(brand) + std::string(4, '\0')) +
         BoxOf("mdat", std::string(100, '\x55')) + moov;
}

// An MP4 of `seconds` whose movie header tells its length.
std::string Mp4Lasting(double seconds) {
  // Seconds become thousandths to match the time scale below: 90 gives 90000, which the loop
  // writes at bytes 16 to 19 as 00 01 5F 90.
  const auto duration = static_cast<std::uint32_t>(seconds * 1000);
  // The body of a version 0 movie header: the time scale sits at byte 12 and the duration at byte
  // 16, four bytes each, and 03 E8 is 1000. The other fields stay zero.
  std::string mvhd(100, '\0');
  mvhd[12] = 0;  // a time scale of 1000 a second
  mvhd[13] = 0;
  mvhd[14] = 0x03;
  mvhd[15] = static_cast<char>(0xE8);
  for (int i = 0; i < 4; ++i) mvhd[16 + i] = static_cast<char>(duration >> (24 - 8 * i));
  const std::string stsd =
      BoxOf("stsd", std::string(7, '\0') + '\1' + BoxOf("avc1", std::string(16, '\0')));
  const std::string moov =
      BoxOf("moov",
            BoxOf("mvhd", mvhd) + BoxOf("trak", BoxOf("mdia", BoxOf("minf", BoxOf("stbl", stsd)))));
  return BoxOf("ftyp", "isom" + std::string(4, '\0')) + moov;
}

// The length is given because the bytes include zeros; taken as a plain C string, the constant
// would end at the first of them.
const std::string kAsf("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);

std::string Page(const std::string& body) {
  return "<!DOCTYPE html><html><head><title>Lesson</title></head><body>" + body + "</body></html>";
}

// A lesson page whose video has a chapters track.
std::string ChapteredPage(const std::string& kind = "chapters") {
  // The page names l1.vtt, but that file isn't part of the clean course, so a case that uses this
  // page has to write data/l1.vtt or expect a finding for it. The kind can be changed, which lets
  // a case show that a subtitles track isn't read as chapters.
  return Page("<video controls><source src='l1.mp4' type='video/mp4'><track kind='" + kind +
              "' src='l1.vtt'></video>");
}

// A complete one-lesson course that checks clean.
std::map<std::string, std::string> CleanCourse() {
  // The fixed pages, the lesson's three files and what the pages use in turn all have to be here,
  // or a case would give findings besides its own. The video carries real boxes because its codec
  // is read, while a few bytes do for the picture and the document. The link to the web gives no
  // finding.
  return {
      {"data/lessons.ini",
       "[lessons]\r\ncount=1\r\n\r\n[l1]\r\ntitle=Tuning Up\r\nvsource=.\\data\\l1.htm\r\n"
       "hsource=.\\workbook\\l1.htm\r\nwsource=.\\workbook\\l1.odt\r\n"},
      {"data/l1.htm", Page("<video controls><source src='l1.mp4' type='video/mp4'></video>")},
      {"data/l1.mp4", Mp4("isom", "avc1")},
      {"data/welcome.htm", Page("<h1>Welcome</h1>")},
      {"data/buy.htm", Page("<p>Buy the full course</p>")},
      {"workbook/l1.htm", Page("<img src='../data/tab.png'><a href='http://example.com/'>x</a>")},
      {"data/tab.png", "\x89PNG\r\n"},
      {"workbook/l1.odt", "PK"},
      {"workbook/welcome.htm", Page("<h1>Workbook</h1>")},
      {"workbook/nopage.htm", Page("<p>No page</p>")},
  };
}

// The count is fixed at 1, so a second section passed in lies beyond it; cases that need another
// count write the catalogue out.
std::string Catalogue(const std::string& lessons) { return "[lessons]\r\ncount=1\r\n" + lessons; }
// The clean course's own lesson 1 in the same words, so a case can change the count or add a
// section and leave the rest without findings.
const std::string kLesson1 =
    "[l1]\r\ntitle=Tuning Up\r\nvsource=.\\data\\l1.htm\r\nhsource=.\\workbook\\l1.htm\r\n"
    "wsource=.\\workbook\\l1.odt\r\n";

using Expected = std::tuple<Severity, std::string, int>;  // severity, kind, lesson

struct CheckCase {
  const char* name;
  // Files to write over the clean course; std::nullopt removes one.
  std::map<std::string, std::optional<std::string>> changes;
  // Compared with the checker's list as it stands, so order and repeats matter: three missing
  // files of one lesson are three equal entries.
  std::vector<Expected> findings;  // besides the encoding note
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

constexpr auto E = Severity::kError;
constexpr auto W = Severity::kWarning;
constexpr auto N = Severity::kNote;

// CheckCourse() without an argument takes the current directory for the course, so the folder is
// changed first and set back once the result has been made.
CheckResult CheckIn(const TempDir& course) {
  ScopedChdir in(course.path());
  return CheckCourse();
}

class CheckCourseTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCourseTest, GivesExactlyTheFindingsOfItsKind) {
  TempDir course;
  std::map<std::string, std::optional<std::string>> files;
  for (const auto& [path, content] : CleanCourse()) files[path] = content;
  // Laid over the clean files, so a change replaces the file of the same path, adds a new one, or
  // with nullopt marks one to be skipped when the files are written.
  for (const auto& [path, content] : GetParam().changes) files[path] = content;
  for (const auto& [path, content] : files) {
    if (!content) continue;
    std::string text = *content;
    // The table can't hold the absolute path of a temporary folder that is made only when the case
    // runs, so it writes {course}, eight characters long. The search starts again after each
    // replacement until none is left.
    for (std::size_t at; (at = text.find("{course}")) != std::string::npos;) {
      text.replace(at, 8, course.str());
    }
    course.Write(path, text);
  }
  const CheckResult result = CheckIn(course);
  ASSERT_TRUE(result.readable);
  std::vector<Expected> found;
  for (const Finding& f : result.findings) {
    if (f.kind != "encoding") found.emplace_back(f.severity, f.kind, f.lesson);
    // Of a kind of the table, at its severity (or the milder one it allows).
    const auto kinds = Kinds();
    const auto info = std::find_if(kinds.begin(), kinds.end(),
                                   [&f](const KindInfo& k) { return k.name == f.kind; });
    ASSERT_NE(info, kinds.end()) << f.kind;
    // A finding may be milder than its kind's own severity only if the table gives that kind a
    // milder one; the comparison needs Severity to run from mild to severe. page-missing is such a
    // kind: an error, or a warning when no lesson falls back on the page.
    EXPECT_TRUE(f.severity == info->severity ||
                (!info->milder.empty() && f.severity < info->severity))
        << f.kind;
  }
  EXPECT_EQ(found, GetParam().findings) << TextReport(result, false);

  // The same course held in memory (as the fuzz target reads it) gives the
  // same findings.
  std::map<std::string, std::string> inMemory;
  for (const auto& [path, content] : files) {
    if (!content) continue;
    std::string text = *content;
    for (std::size_t at; (at = text.find("{course}")) != std::string::npos;) {
      // The held course has a root of its own, /course, so an absolute path has to point there and
      // not into the temporary folder.
      text.replace(at, 8, "/course");
    }
    inMemory[path] = text;
  }
  platform::MemoryFileSystem memory = platform::MemoryFileSystem::WithBytes("/course", inMemory);
  const CheckResult held = CheckCourse(memory);
  std::vector<Expected> foundHeld;
  for (const Finding& f : held.findings) {
    if (f.kind != "encoding") foundHeld.emplace_back(f.severity, f.kind, f.lesson);
  }
  // Held against the findings from the disk and not against the case's list, so a failure here
  // tells of a difference between the two file systems.
  EXPECT_EQ(foundHeld, found) << TextReport(held, false);
}

// Some changes have two effects. With no count, or one that isn't a number, lesson 1 itself lies
// beyond the count. A misspelt vsource is reported and also leaves the lesson without a video
// path. A count of 100001 is capped, and the sections missing from lesson 2 on give one finding,
// at the first of them. A missing buy.htm is a warning until lesson 1's own page is gone too, then
// an error. Of a video's sources the best decides: WebM beside H.264 gives nothing, WMV beside Ogg
// a warning.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckCourseTest,
    ::testing::Values(
        CheckCase{"clean", {}, {}},
        // The count.
        CheckCase{"count_hexadecimal",
                  {{"data/lessons.ini", "[lessons]\r\ncount=$1\r\n" + kLesson1}},
                  {{N, "count-hexadecimal", 0}}},
        CheckCase{"count_missing",
                  {{"data/lessons.ini", "[lessons]\r\n" + kLesson1}},
                  {{E, "count-missing", 0}, {W, "lesson-beyond-count", 1}}},
        CheckCase{"count_not_a_number",
                  {{"data/lessons.ini", "[lessons]\r\ncount=1 lesson\r\n" + kLesson1}},
                  {{E, "count-not-a-number", 0}, {W, "lesson-beyond-count", 1}}},
        CheckCase{"count_over_the_cap",
                  {{"data/lessons.ini", "[lessons]\r\ncount=100001\r\n" + kLesson1}},
                  {{W, "count-capped", 0}, {E, "lesson-section-missing", 2}}},
        CheckCase{"count_one_short",
                  {{"data/lessons.ini",
                    Catalogue(kLesson1 + "[l2]\r\ntitle=Chords\r\nvsource=.\\data\\l1.htm\r\n")}},
                  {{W, "lesson-beyond-count", 2}}},
        // Sections and keys.
        CheckCase{"section_missing",
                  {{"data/lessons.ini", "[lessons]\r\ncount=2\r\n" + kLesson1}},
                  {{E, "lesson-section-missing", 2}}},
        CheckCase{"title_missing",
                  {{"data/lessons.ini",
                    Catalogue("[l1]\r\nvsource=.\\data\\l1.htm\r\nhsource=.\\workbook\\l1.htm\r\n"
                              "wsource=.\\workbook\\l1.odt\r\n")}},
                  {{W, "title-missing", 1}}},
        CheckCase{
            "duplicate_section_and_key",
            {{"data/lessons.ini", Catalogue(kLesson1 + "title=Again\r\n[L1]\r\ntitle=Twice\r\n")}},
            {{W, "duplicate-key", 1}, {W, "duplicate-section", 1}}},
        CheckCase{"misspelt_key",
                  {{"data/lessons.ini",
                    Catalogue("[l1]\r\ntitle=Tuning Up\r\nvsorce=.\\data\\l1.htm\r\n"
                              "hsource=.\\workbook\\l1.htm\r\nwsource=.\\workbook\\l1.odt\r\n")}},
                  {{W, "key-misspelt", 1}, {W, "path-none", 1}}},
        CheckCase{"unknown_key_and_unreadable_line",
                  {{"data/lessons.ini", Catalogue(kLesson1 + "author=Ann\r\njust some words\r\n")}},
                  {{N, "key-unknown", 1}, {W, "line-unreadable", 1}}},
        CheckCase{"value_cut",
                  {{"data/lessons.ini",
                    Catalogue(kLesson1 + "[l2]\r\ntitle=" + std::string(3000, 'a') + "\r\n")}},
                  {{W, "lesson-beyond-count", 2}, {W, "value-cut", 2}}},
        CheckCase{"unknown_section",
                  {{"data/lessons.ini", Catalogue(kLesson1 + "[l01]\r\ntitle=Zero one\r\n")}},
                  {{W, "section-unknown", 0}}},
        // A lesson's paths.
        CheckCase{"paths_missing",
                  {{"data/l1.htm", std::nullopt},
                   {"workbook/l1.htm", std::nullopt},
                   {"workbook/l1.odt", std::nullopt}},
                  {{E, "path-missing", 1}, {E, "path-missing", 1}, {E, "path-missing", 1}}},
        CheckCase{"path_in_another_letter_case",
                  {{"data/lessons.ini",
                    Catalogue("[l1]\r\ntitle=T\r\nvsource=.\\DATA\\L1.HTM\r\n"
                              "hsource=.\\workbook\\l1.htm\r\nwsource=.\\workbook\\l1.odt\r\n")}},
                  {{W, "path-case", 1}}},
        CheckCase{"absolute_path",
                  {{"data/lessons.ini",
                    Catalogue("[l1]\r\ntitle=T\r\nvsource={course}/data/l1.htm\r\n"
                              "hsource=.\\workbook\\l1.htm\r\nwsource=.\\workbook\\l1.odt\r\n")}},
                  {{W, "path-absolute", 1}}},
        CheckCase{"drive_path",
                  {{"data/lessons.ini",
                    Catalogue("[l1]\r\ntitle=T\r\nvsource=C:\\Course\\data\\l1.htm\r\n"
                              "hsource=.\\workbook\\l1.htm\r\nwsource=.\\workbook\\l1.odt\r\n")}},
                  {{W, "path-absolute", 1}, {E, "path-missing", 1}}},
        CheckCase{"path_outside_the_course",
                  {{"data/lessons.ini",
                    Catalogue("[l1]\r\ntitle=T\r\nvsource=.\\data\\l1.htm\r\n"
                              "hsource=.\\workbook\\l1.htm\r\nwsource=..\\shared\\l1.odt\r\n")}},
                  {{E, "path-missing", 1}, {W, "path-outside-course", 1}}},
        CheckCase{"folder_for_a_file",
                  {{"data/lessons.ini",
                    Catalogue("[l1]\r\ntitle=T\r\nvsource=.\\data\r\n"
                              "hsource=.\\workbook\\l1.htm\r\nwsource=.\\workbook\\l1.odt\r\n")}},
                  {{E, "path-is-folder", 1}}},
        CheckCase{"no_document",
                  {{"data/lessons.ini", Catalogue("[l1]\r\ntitle=T\r\nvsource=.\\data\\l1.htm\r\n"
                                                  "hsource=.\\workbook\\l1.htm\r\n")}},
                  {{N, "document-none", 1}}},
        // The fixed pages.
        CheckCase{
            "welcome_page_missing", {{"data/welcome.htm", std::nullopt}}, {{E, "page-missing", 0}}},
        CheckCase{"unused_fallback_page_missing",
                  {{"data/buy.htm", std::nullopt}},
                  {{W, "page-missing", 0}}},
        CheckCase{"used_fallback_page_missing",
                  {{"data/buy.htm", std::nullopt}, {"data/l1.htm", std::nullopt}},
                  {{E, "page-missing", 0}, {E, "path-missing", 1}}},
        // What the pages use.
        CheckCase{"reference_missing",
                  {{"workbook/l1.htm", Page("<img src='chord%20chart.png'>")}},
                  {{E, "reference-missing", 1}}},
        CheckCase{"reference_in_another_letter_case",
                  {{"workbook/l1.htm", Page("<script src='../DATA/Tab.PNG'></script>")}},
                  {{E, "reference-case", 1}}},
        CheckCase{"reference_in_a_comment_is_no_reference",
                  {{"workbook/l1.htm", Page("<!-- <img src='gone.png'> -->")}},
                  {}},
        CheckCase{"windows_media_even_when_named_mp4",
                  {{"data/l1.mp4", kAsf}},
                  {{E, "media-unplayable", 1}}},
        CheckCase{"quicktime_only_codec",
                  {{"data/l1.mp4", Mp4("qt  ", "SVQ3")}},
                  {{E, "media-unplayable", 1}}},
        CheckCase{"ogg_plays_on_some_desktops",
                  {{"data/l1.mp4", std::string("OggS\0\2", 6)}},
                  {{W, "media-not-everywhere", 1}}},
        CheckCase{"webm_alone_plays_on_linux_only",
                  {{"data/l1.mp4", std::string("\x1A\x45\xDF\xA3\x9F\x42\x82\x84webm", 12)}},
                  {{W, "media-not-everywhere", 1}}},
        CheckCase{"webm_beside_h264_plays_everywhere",
                  {{"data/l1.htm", Page("<video controls><source src='l1.webm'>"
                                        "<source src='l1.mp4'></video>")},
                   {"data/l1.webm", std::string("\x1A\x45\xDF\xA3\x9F\x42\x82\x84webm", 12)}},
                  {}},
        CheckCase{"a_video_src_and_its_sources_all_count",
                  {{"data/l1.htm", Page("<video src='l1.wmv'><source src='l1.ogv'></video>"
                                        "<audio src='l1.mp3'></audio>")},
                   {"data/l1.wmv", kAsf},
                   {"data/l1.ogv", std::string("OggS\0\2", 6)},
                   {"data/l1.mp3", "ID3\x03"}},
                  {{W, "media-not-everywhere", 1}}},
        CheckCase{"no_source_plays_anywhere",
                  {{"data/l1.htm", Page("<video src='l1.wmv'><source src='l1.flv'></video>")},
                   {"data/l1.wmv", kAsf},
                   {"data/l1.flv", "FLV\x01\x05"}},
                  {{E, "media-unplayable", 1}}},
        CheckCase{"a_source_on_the_web_is_not_judged",
                  {{"data/l1.htm", Page("<video><source src='l1.webm'>"
                                        "<source src='https://cdn.example/l1.mp4'></video>")},
                   {"data/l1.webm", std::string("\x1A\x45\xDF\xA3\x9F\x42\x82\x84webm", 12)}},
                  {}},
        CheckCase{"chapters_that_read_clean",
                  {{"data/l1.htm", ChapteredPage("Chapters")},
                   {"data/l1.mp4", Mp4Lasting(90)},
                   {"data/l1.vtt", "WEBVTT\r\n\r\n00:00.000 --> 00:30.000\r\nIntro\r\n"}},
                  {}},
        CheckCase{"chapters_file_missing",
                  {{"data/l1.htm", ChapteredPage()}},
                  {{E, "reference-missing", 1}}},
        CheckCase{"chapters_file_in_another_letter_case",
                  {{"data/l1.htm", ChapteredPage()}, {"data/L1.VTT", "WEBVTT\n"}},
                  {{E, "reference-case", 1}}},
        CheckCase{"subtitles_are_not_read_as_chapters",
                  {{"data/l1.htm", ChapteredPage("subtitles")}, {"data/l1.vtt", "not vtt"}},
                  {}},
        CheckCase{
            "chapters_without_a_header",
            {{"data/l1.htm", ChapteredPage()}, {"data/l1.vtt", "00:00.000 --> 00:30.000\nIntro\n"}},
            {{E, "chapters-no-header", 1}}},
        CheckCase{"chapters_with_a_bad_timestamp",
                  {{"data/l1.htm", ChapteredPage()},
                   {"data/l1.vtt", "WEBVTT\n\n00:00,000 --> 00:30.000\nIntro\n"}},
                  {{E, "chapters-timestamp", 1}}},
        CheckCase{"chapters_out_of_order",
                  {{"data/l1.htm", ChapteredPage()},
                   {"data/l1.vtt",
                    "WEBVTT\n\n00:30.000 --> 00:40.000\nSolo\n\n00:00.000 --> 00:10.000\nIntro\n"}},
                  {{W, "chapters-order", 1}}},
        CheckCase{"chapters_overlapping",
                  {{"data/l1.htm", ChapteredPage()},
                   {"data/l1.vtt",
                    "WEBVTT\n\n00:00.000 --> 00:40.000\nIntro\n\n00:30.000 --> 00:50.000\nSolo\n"}},
                  {{W, "chapters-overlap", 1}}},
        CheckCase{"a_chapter_without_a_title",
                  {{"data/l1.htm", ChapteredPage()},
                   {"data/l1.vtt", "WEBVTT\n\n00:00.000 --> 00:40.000\n<i></i>\n"}},
                  {{W, "chapters-empty-title", 1}}},
        CheckCase{"a_chapter_past_the_videos_end",
                  {{"data/l1.htm", ChapteredPage()},
                   {"data/l1.mp4", Mp4Lasting(90)},
                   {"data/l1.vtt", "WEBVTT\n\n00:00.000 --> 02:00.000\nAll of it\n"}},
                  {{W, "chapters-past-end", 1}}},
        CheckCase{"past_the_end_is_not_told_without_a_length",
                  {{"data/l1.htm", ChapteredPage()},
                   {"data/l1.vtt", "WEBVTT\n\n00:00.000 --> 02:00.000\nAll of it\n"}},
                  {}},
        CheckCase{"flash_in_a_plug_in",
                  {{"data/l1.htm", Page("<embed src='intro.swf'><object data='x.swf'></object>")},
                   {"data/intro.swf", "FWS\x0A"},
                   {"data/x.swf", "CWS\x0A"}},
                  {{E, "plugin-content", 1}, {E, "plugin-content", 1}}},
        // 300,000 nested elements crashed the checker (and search).
        CheckCase{"a_page_nested_past_any_course_page",
                  {{"data/l1.htm", Page([] {
                      std::string deep;
                      for (int i = 0; i < 300000; ++i) deep += "<div>";
                      // This picture doesn't exist, yet page-too-deep is the sole finding
                      // expected: a reference behind such nesting isn't reported.
                      return deep + "<img src='gone.png'>";
                    }())}},
                  {{W, "page-too-deep", 1}}},
        CheckCase{"a_tuning_the_tuner_reads",
                  {{"data/l1.htm",
                    "<html><head><META NAME='Guitar-Tuning' content='D A D G B E'></head>"
                    "<body></body></html>"}},
                  {}},
        CheckCase{"a_tuning_the_tuner_cannot_read",
                  {{"data/l1.htm",
                    "<html><head><meta name='guitar-tuning' content='D A D G B'>"
                    "<meta name='GUITAR-TUNING' content='drop D'>"
                    "<meta name='description' content='x'></head></html>"}},
                  {{W, "tuning-unreadable", 1}, {W, "tuning-unreadable", 1}}},
        // A page shared by lessons is read once and reported once.
        CheckCase{"shared_page_reported_once",
                  {{"data/lessons.ini",
                    "[lessons]\r\ncount=2\r\n" + kLesson1 +
                        "[l2]\r\ntitle=Again\r\nvsource=.\\data\\l1.htm\r\n"
                        "hsource=.\\workbook\\l1.htm\r\nwsource=.\\workbook\\l1.odt\r\n"},
                   {"workbook/l1.htm", Page("<img src='gone.png'>")}},
                  {{E, "reference-missing", 1}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// A chapters finding names the chapters file and its line, in the text
// report and in the JSON one.
TEST(CheckCourseTest, AChaptersFindingNamesItsFileAndLine) {
  TempDir course;
  for (const auto& [path, content] : CleanCourse()) course.Write(path, content);
  course.Write("data/l1.htm", ChapteredPage());
  course.Write("data/l1.vtt",
               "WEBVTT\r\n\r\n00:00.000 --> 00:10.000\r\nIntro\r\n\r\nsolo\r\n"
               "00:10.000 -> 00:20.000\r\nSolo\r\n");
  const CheckResult result = CheckIn(course);
  const auto found = std::find_if(result.findings.begin(), result.findings.end(),
                                  [](const Finding& f) { return f.kind == "chapters-timestamp"; });
  ASSERT_NE(found, result.findings.end()) << TextReport(result, false);
  EXPECT_EQ(found->path, "data/l1.vtt");
  EXPECT_EQ(found->line, 7);
  EXPECT_EQ(found->lesson, 1);
  const std::string text = TextReport(result, false);
  EXPECT_NE(text.find("data/l1.vtt (line 7): the timing line"), std::string::npos) << text;
  EXPECT_EQ(text.find("(line 7)"), text.rfind("(line 7)")) << "the line named once: " << text;
  const std::string json = JsonReport(result);
  EXPECT_NE(json.find("\"kind\": \"chapters-timestamp\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"path\": \"data/l1.vtt\", \"line\": 7"), std::string::npos) << json;
}

TEST(CheckCourseTest, SampleCourseChecksClean) {
  ScopedChdir in(COURSEWARE_SAMPLE_COURSE);
  const CheckResult result = CheckCourse();
  // Only errors and warnings are ruled out; notes, such as one on the encoding, may appear.
  EXPECT_EQ(result.Count(Severity::kError), 0) << TextReport(result, false);
  EXPECT_EQ(result.Count(Severity::kWarning), 0) << TextReport(result, false);
  EXPECT_EQ(result.lessons, 5);
  EXPECT_EQ(result.encoding, "Windows-1252");
}

// The program's own acceptance course lacks the fixed pages and two of its
// lessons' files, on purpose.
TEST(CheckCourseTest, TheProgramsTestCourseGivesWhatItLacks) {
  ScopedChdir in(COURSEWARE_FIXTURES "/worked-example");
  const CheckResult result = CheckCourse();
  std::vector<std::tuple<Severity, std::string, int, std::string>> found;
  for (const Finding& f : result.findings) found.emplace_back(f.severity, f.kind, f.lesson, f.path);
  // buy.htm is an error because lesson 2 has no page and falls back on it, and nopage.htm a
  // warning because all three lessons have workbook pages. A lesson's path is reported with its
  // leading dot and backslashes, a fixed page with slashes.
  const std::vector<std::tuple<Severity, std::string, int, std::string>> expected = {
      {N, "encoding", 0, "data/lessons.ini"},
      {E, "page-missing", 0, "data/welcome.htm"},
      {E, "page-missing", 0, "workbook/welcome.htm"},
      {E, "page-missing", 0, "data/buy.htm"},
      {W, "page-missing", 0, "workbook/nopage.htm"},
      {E, "path-missing", 2, ".\\data\\lesson02.htm"},
      {E, "path-missing", 3, ".\\workbook\\lesson03.doc"},
  };
  EXPECT_EQ(found, expected) << TextReport(result, false);
}

TEST(CheckCourseTest, EncodingsAreNamed) {
  // Plain ASCII counts as UTF-8. The third text can't be UTF-8, as E9 would need continuation
  // bytes and a t follows, so it is taken for Windows-1252. The last is built with its length of
  // 8, because it holds zero bytes that would end a plain literal early.
  for (const auto& [bytes, name] : std::vector<std::pair<std::string, std::string>>{
           {"[lessons]\r\ncount=0\r\n", "UTF-8"},
           {"\xEF\xBB\xBF[lessons]\r\ncount=0\r\n", "UTF-8 with byte-order mark"},
           {"[lessons]\r\ncount=0\r\n; \xE9t\xE9\r\n", "Windows-1252"},
           {std::string("\xFF\xFE[\0l\0]\0", 8), "UTF-16 (little-endian)"}}) {
    TempDir course;
    course.Write("data/lessons.ini", bytes);
    EXPECT_EQ(CheckIn(course).encoding, name);
  }
}

TEST(CheckCourseTest, NoCatalogueIsNoCourse) {
  TempDir course;
  course.MakeDir("data");
  EXPECT_FALSE(CheckIn(course).readable);
  // A folder with the catalogue's name counts as no catalogue: the course is unreadable, and one
  // finding says so in place of findings on lessons and pages.
  course.MakeDir("data/lessons.ini");
  const CheckResult folder = CheckIn(course);
  EXPECT_FALSE(folder.readable);
  ASSERT_EQ(folder.findings.size(), 1u);
  EXPECT_EQ(folder.findings[0].kind, "catalogue-missing");
}

// The manual page's section of a roff file, its lines as written.
std::vector<std::string> ManualSection(const std::string& heading) {
  std::ifstream manual(COURSEWARE_CHECK_MANUAL);
  std::vector<std::string> lines;
  bool in = false;
  for (std::string line; std::getline(manual, line);) {
    // A .SH line turns the collecting on or off and isn't collected itself, so the lines kept run
    // from below the wanted heading to the next one. A manual that can't be opened gives an empty
    // list, and the checks of both callers then fail.
    if (line.starts_with(".SH "))
      in = line == ".SH " + heading;
    else if (in)
      lines.push_back(line);
  }
  return lines;
}

// The list of kinds in the manual page says of each kind what the table
// says: "severity: meaning", or "severity (milder): meaning".
TEST(CheckKindsTest, TheManualListsEveryKindAsTheTableDoes) {
  std::map<std::string, std::string> manual;  // kind -> its entry's text
  std::vector<std::string> names;
  std::string text;
  // An entry may name several kinds, and each of them gets the same text. Storing waits until the
  // next .TP, because the text of an entry can run over several lines.
  const auto flush = [&] {
    for (const std::string& name : names) manual[name] = text;
    names.clear();
    text.clear();
  };
  for (const std::string& line : ManualSection("KINDS")) {
    if (line == ".TP") {
      flush();
    } else if (line.starts_with(".B ")) {
      std::stringstream list(line.substr(3));
      // Splits the names at the commas; std::ws drops the blank in front of each, which would
      // otherwise become part of the map's key.
      for (std::string name; std::getline(list >> std::ws, name, ',');) names.push_back(name);
    } else {
      text += (text.empty() ? "" : " ") + line;
    }
  }
  // The last entry has no .TP after it and is stored here.
  flush();
  ASSERT_FALSE(manual.empty());
  std::set<std::string> inTable;
  for (const KindInfo& kind : Kinds()) {
    const std::string name(kind.name);
    inTable.insert(name);
    const std::string severity = std::string(SeverityName(kind.severity)) +
                                 (kind.milder.empty() ? "" : " (" + std::string(kind.milder) + ")");
    // A kind the manual lacks reads as an empty text through operator[], so the comparison fails
    // for it. The loop at the end looks the other way, for kinds that stand in the manual alone.
    EXPECT_EQ(manual[name], severity + ": " + std::string(kind.meaning)) << name;
  }
  for (const auto& [name, entry] : manual) EXPECT_TRUE(inTable.contains(name)) << name;
}

// The JSON document's schema in the manual page names the severities that
// the kinds have.
TEST(CheckKindsTest, TheJsonSchemaNamesTheSeveritiesOfTheKinds) {
  std::string severities;
  for (const std::string& line : ManualSection("JSON")) {
    if (line.find("\"severity\":") != std::string::npos) severities = line;
  }
  std::set<std::string> inSchema, inTable;
  // The quoted values after the key's own name: "error" | "warning" | ...
  std::stringstream values(severities.substr(severities.find(':') + 1));
  // Two reads to a turn: the first throws away what stands before an opening quote, the second
  // takes the value up to the closing one. From "error" | "warning" come error and then warning,
  // and the bar between them goes with the third read.
  for (std::string value; std::getline(values, value, '"') && std::getline(values, value, '"');) {
    inSchema.insert(value);
  }
  for (const KindInfo& kind : Kinds()) inTable.insert(std::string(SeverityName(kind.severity)));
  EXPECT_EQ(inSchema, inTable) << severities;
}

TEST(CheckReportTest, JsonEscapesAndKeepsTheDocumentValid) {
  CheckResult result;
  result.course = "/c";
  result.findings.push_back(
      {E, "path-missing", 2, "l2", "vsource", "a\\b\"\x01\xFF.htm", 7, "line\nbreak"});
  const std::string json = JsonReport(result);
  EXPECT_NE(json.find(R"("path": "a\\b\"\u0001\ufffd.htm")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("message": "line\nbreak")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("lesson": 2, "section": "l2", "key": "vsource")"), std::string::npos);
  EXPECT_NE(json.find(R"("summary": {"errors": 1, "warnings": 0, "notes": 0})"), std::string::npos);
}

TEST(CheckReportTest, TextIsGroupedByLessonWithASummary) {
  CheckResult result;
  result.course = "/c";
  result.lessons = 2;
  result.titles[2] = "Chords";
  // Lesson 0 stands for the course as a whole and is grouped under The course, ahead of the
  // lessons. The title shown for lesson 2 comes from titles and not from the finding.
  result.findings = {{N, "encoding", 0, "", "", "", 0, "UTF-8"},
                     {E, "path-missing", 2, "l2", "vsource", "", 0, "gone"}};
  const std::string text = TextReport(result, false);
  EXPECT_LT(text.find("The course"), text.find("Lesson 2 \"Chords\" [l2]"));
  // A count of one takes the singular and none takes the plural: 1 error, 0 warnings.
  EXPECT_NE(text.find("2 lessons, 0 pages: 1 error, 0 warnings, 1 note"), std::string::npos);
  // The second argument decides on colour: false leaves no escape character in the text, which
  // suits a file or a pipe, and true brings them in.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(TextReport(result, true).find("\x1b[1;31m"), std::string::npos);
}

TEST(PageReferencesTest, LocalTargets) {
  // An empty target means that there is no file to look for: a web address, data in the page, a
  // place in the page itself, or a file address on another server. From a local one the blanks,
  // the query and the fragment are cut and %20 is decoded, so the second value becomes ../data/a
  // b.mp4. A drive path comes through as written.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"video.mp4", "video.mp4"},
      {" ../data/a%20b.mp4?x=1#t=5 ", "../data/a b.mp4"},
      {"http://example.com/a.mp4", ""},
      {"//cdn.example.com/a.js", ""},
      {"data:image/png;base64,AAAA", ""},
      {"#top", ""},
      {"file:///home/ann/a.mp4", "/home/ann/a.mp4"},
      {"file://localhost/home/a.mp4", "/home/a.mp4"},
      {"file://server/share/a.mp4", ""},
      {"C:\\Course\\a.mp4", "C:\\Course\\a.mp4"},
  };
  for (const auto& [value, target] : cases) EXPECT_EQ(LocalTarget(value), target) << value;
}

TEST(PageReferencesTest, ReadsTheElementsThePageUses) {
  // Element and attribute names come back in lower case, unquoted values are read, and the iframe
  // is listed though it isn't closed. The img inside the script is text and no element, and the a
  // link only leads elsewhere, so neither is listed.
  const auto refs = FindReferences(
      "<VIDEO SRC=a.mp4><source src='b.webm'></VIDEO><link href=s.css><script>var x = "
      "'<img src=no.png>';</script><object data=f.swf type=application/x-shockwave-flash>"
      "</object><a href=page.htm>x</a><iframe src=i.htm>");
  std::vector<std::string> found;
  for (const auto& r : refs) found.push_back(r.element + " " + r.attribute + " " + r.value);
  EXPECT_EQ(found,
            (std::vector<std::string>{"video src a.mp4", "source src b.webm", "link href s.css",
                                      "object data f.swf", "iframe src i.htm"}));
}

TEST(MediaTest, FormatsAreToldByTheirHeadersWithTheEnginesThatPlayThem) {
  constexpr auto M = Playback::kMedia;
  struct Case {
    std::string file;
    Playback playback;
    bool onLinux, onWindows;
  };
  // The container counts as well as the codec: avc1 plays on both systems in an isom file but on
  // Linux alone in a qt one, and hvc1 in mp42 is for Linux alone too. kNotMedia is for a file
  // known to be something else, such as a PNG, and kUnknown for plain text or no bytes at all.
  const std::vector<Case> cases = {
      {Mp4("isom", "avc1"), M, true, true},
      {Mp4("mp42", "hvc1"), M, true, false},
      {Mp4("qt  ", "avc1"), M, true, false},
      {Mp4("qt  ", "rle "), M, false, false},
      {std::string("\x1A\x45\xDF\xA3\x9F\x42\x82\x84webm", 12), M, true, false},
      {std::string("OggS\0\2", 6), M, true, false},
      {std::string("RIFF\0\0\0\0WAVEfmt ", 16), M, true, false},
      {kAsf, M, false, false},
      {"FLV\x01\x05", M, false, false},
      {".RMF\0\0", M, false, false},
      {std::string("RIFF\0\0\0\0AVI LIST", 16), M, false, false},
      {"ID3\x03", M, true, true},
      {"\x89PNG\r\n", Playback::kNotMedia, false, false},
      {"plain text", Playback::kUnknown, false, false},
      {"", Playback::kUnknown, false, false},
  };
  for (const Case& c : cases) {
    const std::string& bytes = c.file;
    // Takes the place of a file on disk: past the end it gives an empty string, because substr
    // would throw for an offset beyond the size, and a read that runs over the end comes back
    // short.
    const ReadAt read = [&bytes](std::uint64_t offset, std::size_t size) {
      return offset >= bytes.size() ? std::string() : bytes.substr(offset, size);
    };
    const MediaFormat format = SniffMedia(read, bytes.size());
    EXPECT_EQ(format.playback, c.playback) << format.name;
    EXPECT_EQ(format.onLinux, c.onLinux) << format.name;
    EXPECT_EQ(format.onWindows, c.onWindows) << format.name;
  }
}

// The sources of each media element go together; other elements have none.
TEST(HtmlReferencesTest, SourcesBelongToTheirMediaElement) {
  // The number counts media elements from 0 in page order, so the video's src and its source share
  // 0 and the audio's source has 1. A source outside both, and an img, get -1. This keeps the
  // alternatives for one video apart from separate media.
  const auto refs = FindReferences(
      "<video src=a.mp4><source src=b.webm></video><audio><source src=c.mp3></audio>"
      "<source src=stray.webm><img src=d.png>");
  std::vector<std::pair<std::string, int>> found;
  for (const auto& r : refs) found.emplace_back(r.value, r.mediaElement);
  EXPECT_EQ(found,
            (std::vector<std::pair<std::string, int>>{
                {"a.mp4", 0}, {"b.webm", 0}, {"c.mp3", 1}, {"stray.webm", -1}, {"d.png", -1}}));
}

}  // namespace
}  // namespace corvanta::check
