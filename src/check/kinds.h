#pragma once

#include <span>
#include <string_view>

namespace corvanta::check {

enum class Severity { kNote, kWarning, kError };

// Every kind of finding the checker gives.
enum class Kind {
  kCatalogueMissing,
  kCatalogueUnreadable,
  kCatalogueTooLarge,
  kEncoding,
  kCountMissing,
  kCountEmpty,
  kCountNotANumber,
  kCountOutOfRange,
  kCountNotPositive,
  kCountHexadecimal,
  kCountCapped,
  kLessonBeyondCount,
  kLessonSectionMissing,
  kTitleMissing,
  kSectionUnknown,
  kDuplicateSection,
  kDuplicateKey,
  kKeyOutsideSection,
  kLineUnreadable,
  kKeyMisspelt,
  kKeyUnknown,
  kValueCut,
  kPathMissing,
  kPathIsFolder,
  kPathNone,
  kDocumentNone,
  kPathFallback,
  kPathCase,
  kPathAbsolute,
  kPathOutsideCourse,
  kPageMissing,
  kReferenceMissing,
  kReferenceCase,
  kReferenceOutsideCourse,
  kMediaUnplayable,
  kMediaNotEverywhere,
  kMediaUnknown,
  kPluginContent,
  kPageTooDeep,
  kChaptersNoHeader,
  kChaptersTimestamp,
  kChaptersOrder,
  kChaptersOverlap,
  kChaptersEmptyTitle,
  kChaptersPastEnd,
  kChaptersTooMany,
  kTuningUnreadable,
};

struct KindInfo {
  Kind kind;
  std::string_view name;  // stable: the reports and the JSON document give it
  Severity severity;
  // When a finding of the kind may be less severe, and why; "" otherwise.
  std::string_view milder;
  std::string_view meaning;  // one line, as the manual page's list says it
};

// The kinds in the order of the manual page's list, which gives each one's
// severity and meaning as this table does.
std::span<const KindInfo> Kinds();
const KindInfo& InfoOf(Kind kind);

std::string_view SeverityName(Severity severity);  // "error", "warning", "note"

}  // namespace corvanta::check
