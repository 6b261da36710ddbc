#pragma once

// What the checker's rooms share while they check one course: the result
// they add to, the course's file system, the catalogue as read, and what
// one room finds for the next (the lesson sections, the pages to read).
// Each room is a .cpp file of its own: catalogue, paths, pages, media.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "check/checker.h"
#include "check/html_refs.h"
#include "check/media.h"
#include "platform/paths.h"
#include "wincompat/ini.h"

namespace corvanta::check {

// A finding as a room makes it, with designated initialisers; the kind's
// table gives its name and, unless the finding says otherwise, its
// severity.
struct Draft {
  Kind kind;
  int lesson = 0;
  std::string section = {};
  std::string key = {};
  std::string path = {};
  int line = 0;
  std::string message = {};
  std::optional<Severity> severity = {};
};

struct CourseCheck {
  explicit CourseCheck(platform::CourseFiles& files) : fs(files) {}
  platform::CourseFiles& fs;
  CheckResult result;
  std::unique_ptr<wincompat::ParsedIni> ini;
  std::vector<std::pair<int, int>> lessonSections;  // lesson, line
  int countLine = 0;
  std::int32_t count = 0;
  bool usesBuy = false;
  bool usesNopage = false;
  std::unordered_map<std::string, int> pages;  // page -> first lesson using it
  std::unordered_map<std::string, MediaFormat> formats;
  std::unordered_set<std::string> chapterFiles;  // chapters files read so far

  void Add(Draft draft) {
    const KindInfo& info = InfoOf(draft.kind);
    result.findings.push_back({.severity = draft.severity.value_or(info.severity),
                               .kind = std::string(info.name),
                               .lesson = draft.lesson,
                               .section = std::move(draft.section),
                               .key = std::move(draft.key),
                               .path = std::move(draft.path),
                               .line = draft.line,
                               .message = std::move(draft.message)});
  }
  // A page to read, with the first lesson that uses it.
  void AddPage(std::string path, int lesson) {
    if (!path.empty()) pages.try_emplace(std::move(path), lesson);
  }
  // Reports a path the program finds only by ignoring letter case.
  void NoteCase(int lesson, const std::string& onDisk, const std::string& asWritten,
                const std::string& section, const std::string& key);
};

// Pages larger than this are no lesson pages; they are not parsed.
inline constexpr std::size_t kMaxPageBytes = 16u << 20;

std::string Quoted(std::string_view text);
// A path below the course folder, for messages: "data/buy.htm".
std::string Relative(const std::string& absolute, const std::string& course);
bool Inside(const std::string& absolute, const std::string& course);
std::string Folder(const std::string& path);
std::string ExtensionOf(const std::string& path);  // lower case, "" for none

// The catalogue (catalogue_checks.cpp): false when there is none to read.
bool CheckCatalogue(CourseCheck& check);
void CheckCount(CourseCheck& check);
// Each lesson's paths and the fixed pages (path_checks.cpp).
void CheckLessons(CourseCheck& check);
void CheckFixedPages(CourseCheck& check);
// The pages and the files they use (page_checks.cpp).
void CheckPages(CourseCheck& check);

// The media (media_checks.cpp): one <video> or <audio> of a page, with its
// sources found on disk.
struct MediaElement {
  std::string element;
  std::vector<std::pair<std::string, const MediaFormat*>> sources;  // as written, format
  bool unjudged = false;  // a source whose format is not known, or missing
};
const MediaFormat& FormatOf(CourseCheck& check, const std::string& path);
// A media source in a format the checker does not know.
void NoteUnknownMedia(CourseCheck& check, const MediaFormat& format, const std::string& where,
                      const std::string& page, int lesson);
void JudgeMedia(CourseCheck& check, const MediaElement& element, const std::string& page,
                int lesson);
void CheckChapters(CourseCheck& check, const std::string& path, std::optional<double> length,
                   const std::string& page, int lesson);
void CheckPlugin(CourseCheck& check, const PageReference& ref, const std::string& path,
                 const std::string& where, const std::string& page, int lesson);

}  // namespace corvanta::check
