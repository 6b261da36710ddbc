/*
 * Describes each kind of finding in one constant table: its fixed name, its severity, when it may
 * be milder, and a line of meaning. A kind's number is also its row, so InfoOf is a plain index,
 * and two compile-time checks hold the table to the enumeration's order and length. Kinds lends
 * out the whole table for listing, and SeverityName turns a severity into its word. Nothing here
 * changes at run time, so calls may come in any order and from any thread.
 */
#include "check/kinds.h"

#include <array>

namespace corvanta::check {
namespace {

using enum Kind;
using enum Severity;

// Kinds with the same consequence share one text, so that their meanings stay word for word alike.
// This one serves the three catalogue errors.
constexpr std::string_view kNoCatalogue = "no catalogue to read (exit status 2)";
constexpr std::string_view kEmptyList = "the lesson list stays empty";
// Shared by five kinds, all warnings.
constexpr std::string_view kIgnoredText = "catalogue text the program ignores";
constexpr std::string_view kLessonFileMissing =
    "a lesson's file is not there; the fallback page or no document instead";
constexpr std::string_view kWillNotMove = "the course will not move to another computer";
// Both kinds with this text are errors. ReportPage chooses between them by whether the path exists
// once letter case is ignored.
constexpr std::string_view kReferenceNotThere =
    "a file a page uses is not there, or only in another letter case";

// A new kind needs its row at the same place as its enumerator, and the size here raised with it.
// Were the size raised without a row, the last entry would be zero-filled and claim to be
// kCatalogueMissing, which InEnumOrder refuses. Only page-missing has a milder case; the other
// rows leave that text empty.
constexpr std::array<KindInfo, 47> kTable = {{
    {kCatalogueMissing, "catalogue-missing", kError, "", kNoCatalogue},
    {kCatalogueUnreadable, "catalogue-unreadable", kError, "", kNoCatalogue},
    {kCatalogueTooLarge, "catalogue-too-large", kError, "", kNoCatalogue},
    {kEncoding, "encoding", kNote, "", "how the catalogue's text is read"},
    {kCountMissing, "count-missing", kError, "", kEmptyList},
    {kCountEmpty, "count-empty", kError, "", kEmptyList},
    {kCountNotANumber, "count-not-a-number", kError, "", kEmptyList},
    {kCountOutOfRange, "count-out-of-range", kError, "", kEmptyList},
    {kCountNotPositive, "count-not-positive", kError, "", kEmptyList},
    {kCountHexadecimal, "count-hexadecimal", kNote, "", "the count is read as hexadecimal"},
    {kCountCapped, "count-capped", kWarning, "", "only the first 100000 lessons are listed"},
    {kLessonBeyondCount, "lesson-beyond-count", kWarning, "",
     "a lesson section no student will see"},
    {kLessonSectionMissing, "lesson-section-missing", kError, "",
     "counted lessons without a section"},
    {kTitleMissing, "title-missing", kWarning, "", "a lesson row without a title"},
    {kSectionUnknown, "section-unknown", kWarning, "", kIgnoredText},
    {kDuplicateSection, "duplicate-section", kWarning, "", kIgnoredText},
    {kDuplicateKey, "duplicate-key", kWarning, "", kIgnoredText},
    {kKeyOutsideSection, "key-outside-section", kWarning, "", kIgnoredText},
    {kLineUnreadable, "line-unreadable", kWarning, "", kIgnoredText},
    {kKeyMisspelt, "key-misspelt", kWarning, "", "a key that is probably a misspelt one"},
    {kKeyUnknown, "key-unknown", kNote, "", "a key the program does not know"},
    {kValueCut, "value-cut", kWarning, "", "a value longer than 2047 characters"},
    {kPathMissing, "path-missing", kError, "", kLessonFileMissing},
    {kPathIsFolder, "path-is-folder", kError, "", kLessonFileMissing},
    {kPathNone, "path-none", kWarning, "", "a lesson names no video or workbook page"},
    {kDocumentNone, "document-none", kNote, "", "a lesson names no document"},
    {kPathFallback, "path-fallback", kNote, "", "a lesson names a fallback page itself"},
    {kPathCase, "path-case", kWarning, "", "found only by ignoring letter case"},
    {kPathAbsolute, "path-absolute", kWarning, "", kWillNotMove},
    {kPathOutsideCourse, "path-outside-course", kWarning, "", kWillNotMove},
    {kPageMissing, "page-missing", kError, "warning for an unused fallback page",
     "a fixed page is not there"},
    {kReferenceMissing, "reference-missing", kError, "", kReferenceNotThere},
    {kReferenceCase, "reference-case", kError, "", kReferenceNotThere},
    {kReferenceOutsideCourse, "reference-outside-course", kWarning, "",
     "a page uses a file outside the course folder"},
    {kMediaUnplayable, "media-unplayable", kError, "",
     "a video or audio element none of whose sources plays on any desktop"},
    {kMediaNotEverywhere, "media-not-everywhere", kWarning, "",
     "a video or audio element that plays on Linux only (or Windows only); H.264 MP4 with AAC "
     "audio beside it plays on both"},
    {kMediaUnknown, "media-unknown", kWarning, "",
     "a media file in a format the checker does not know"},
    {kPluginContent, "plugin-content", kError, "", "object or embed content that needs a plug-in"},
    {kPageTooDeep, "page-too-deep", kWarning, "",
     "a page whose elements nest deeper than 2,000 levels: neither search nor the checker reads "
     "it"},
    {kChaptersNoHeader, "chapters-no-header", kError, "",
     "a chapters track's file does not begin with WEBVTT, so no chapter shows"},
    {kChaptersTimestamp, "chapters-timestamp", kError, "",
     "a chapter's timing line is unreadable or ends before it starts; the chapter does not show"},
    {kChaptersOrder, "chapters-order", kWarning, "", "a chapter starts before the one before it"},
    {kChaptersOverlap, "chapters-overlap", kWarning, "",
     "a chapter starts before the one before it ends"},
    {kChaptersEmptyTitle, "chapters-empty-title", kWarning, "",
     "a chapter without a title; it does not show"},
    {kChaptersPastEnd, "chapters-past-end", kWarning, "", "a chapter ends after the video does"},
    {kChaptersTooMany, "chapters-too-many", kWarning, "",
     "more chapters than the program shows (500)"},
    {kTuningUnreadable, "tuning-unreadable", kWarning, "",
     "a page's guitar-tuning meta names no six notes; the tuner shows the standard tuning"},
}};

// Compares each row's kind with its index. If the rows of kEncoding (3) and kCountMissing (4) were
// swapped, row 3 would hold 4 and the build would stop.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (static_cast<std::size_t>(kTable[i].kind) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "the table lists the kinds in the enumeration's order");
// The last enumerator is 46, so the table must have 47 rows. A kind added after it has to take its
// place in this line.
static_assert(kTable.size() == static_cast<std::size_t>(kTuningUnreadable) + 1);

}  // namespace

// The span points into the static table, so a caller may keep it.
std::span<const KindInfo> Kinds() { return kTable; }

// The kind must be one of the enumerators, as its number is used directly: kEncoding is 3 and
// gives the fourth row. The reference stays valid for the whole run.
const KindInfo& InfoOf(Kind kind) { return kTable[static_cast<std::size_t>(kind)]; }

std::string_view SeverityName(Severity severity) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a severity is added.
  switch (severity) {
    case kError:
      return "error";
    case kWarning:
      return "warning";
    case kNote:
      // Leaves the switch for the return below, which also gives every path a result.
      break;
  }
  return "note";
}

}  // namespace corvanta::check
