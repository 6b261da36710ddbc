// The pages the course shows, read side by side, and every file they use:
// there, in its letter case, inside the course.
#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "check/course_check.h"
#include "html/parse.h"
#include "platform/files.h"
#include "practice/chapters.h"
#include "tuner/tuning.h"
#include "wincompat/text.h"

namespace corvanta::check {
namespace {

// A page's references, each with what it names, read apart from the rest
// of the checker so that pages can be read side by side.
struct ScannedReference {
  PageReference ref;
  std::string path;
  platform::EntryKind kind = platform::EntryKind::kMissing;
};
struct PageScan {
  bool read = false;
  bool tooDeep = false;  // nested past what the parser reads
  std::vector<ScannedReference> refs;
  std::vector<std::string> tunings;  // each guitar-tuning meta's content
  // Media elements with a source the checker cannot look at (a web
  // address): where they play is not known here.
  std::set<int> mediaOnTheWeb;
};

PageScan ScanPage(platform::CourseFiles& fs, const std::string& page) {
  PageScan scan;
  const std::string ext = ExtensionOf(page);
  if (ext != "htm" && ext != "html" && ext != "xhtml" && ext != "shtml") return scan;
  platform::FileContents file = fs.Read(page, kMaxPageBytes);
  if (file.status != platform::FileContents::Status::kRead) return scan;
  scan.read = true;
  const std::string folder = Folder(page);
  std::set<std::string> seen;
  const std::string text = wincompat::DecodeCourseText(std::move(file.bytes));
  scan.tooDeep = html::NestingBound(text) > html::kMostNesting;
  PageFacts facts = ReadPageFacts(text);
  scan.tunings = std::move(facts.tunings);
  for (PageReference& ref : facts.references) {
    const std::string target = LocalTarget(ref.value);
    if (target.empty()) {
      if (ref.mediaElement >= 0) scan.mediaOnTheWeb.insert(ref.mediaElement);
      continue;
    }
    std::string path = platform::LexicalExpand(target, folder);
    // A file named twice is reported once; each media element keeps all of
    // its sources.
    if (!seen.insert(ref.element + " " + std::to_string(ref.mediaElement) + " " + path).second) {
      continue;
    }
    const platform::EntryKind kind = fs.KindOf(path);
    scan.refs.push_back({std::move(ref), std::move(path), kind});
  }
  return scan;
}

void ReportPage(CourseCheck& check, const std::string& page, int lesson, const PageScan& scan) {
  if (!scan.read) return;
  ++check.result.pages;
  const std::string name = Relative(page, check.result.course);
  const auto about = [&](Kind kind, std::string message) {
    return Draft{.kind = kind, .lesson = lesson, .path = name, .message = std::move(message)};
  };
  if (scan.tooDeep) {
    check.Add(about(Kind::kPageTooDeep,
                    name + ": its elements nest deeper than " + std::to_string(html::kMostNesting) +
                        " levels (a start tag never closed, over and over?): search does not "
                        "read it, and the checker cannot look at the files it uses"));
  }
  for (const std::string& tuning : scan.tunings) {
    const tuner::TuningReading reading = tuner::ParseTuning(tuning);
    if (reading.tuning) continue;
    check.Add(about(Kind::kTuningUnreadable,
                    name + ": <meta name=\"guitar-tuning\" content=" + Quoted(tuning) + "> " +
                        reading.error + ": the tuner shows the standard tuning (E A D G B E)"));
  }
  std::map<int, MediaElement> media;
  std::vector<const ScannedReference*> chapters;
  for (const ScannedReference& scanned : scan.refs) {
    const PageReference& ref = scanned.ref;
    const std::string& path = scanned.path;
    const std::string where =
        name + ": <" + ref.element + " " + ref.attribute + "=" + Quoted(ref.value) + ">";
    if (!Inside(path, check.result.course)) {
      check.Add(about(Kind::kReferenceOutsideCourse,
                      where + " points outside the course folder: the course will not move to "
                              "another computer as it is"));
    }
    if (scanned.kind == platform::EntryKind::kMissing) {
      if (check.fs.Exists(path)) {
        check.Add(about(Kind::kReferenceCase,
                        where + " is found only by ignoring letter case (it is " +
                            Relative(check.fs.Expand(path), check.result.course) +
                            " on disk): Windows finds it, the page view on Linux does not"));
      } else {
        check.Add(about(Kind::kReferenceMissing, where + " does not exist"));
      }
      if (ref.mediaElement >= 0 && ref.element != "track") media[ref.mediaElement].unjudged = true;
      continue;
    }
    if (scanned.kind == platform::EntryKind::kFolder) continue;
    if (ref.element == "track") {
      if (wincompat::FoldCase(ref.kind) == "chapters") chapters.push_back(&scanned);
      continue;
    }
    if (ref.mediaElement >= 0) {
      MediaElement& element = media[ref.mediaElement];
      if (ref.element != "source") element.element = ref.element;
      const MediaFormat& format = FormatOf(check, path);
      if (format.playback == Playback::kUnknown) {
        element.unjudged = true;
        NoteUnknownMedia(check, format, where, name, lesson);
      } else if (format.playback == Playback::kMedia) {
        element.sources.emplace_back(ref.value, &format);
      }
      continue;
    }
    CheckPlugin(check, ref, path, where, name, lesson);
  }
  for (auto& [id, element] : media) {
    if (!scan.mediaOnTheWeb.contains(id)) JudgeMedia(check, element, name, lesson);
  }
  for (const ScannedReference* track : chapters) {
    // The video's length, where one of its sources tells it.
    std::optional<double> length;
    if (const auto it = media.find(track->ref.mediaElement); it != media.end()) {
      for (const auto& [value, format] : it->second.sources) {
        if (format->seconds) length = format->seconds;
        if (length) break;
      }
    }
    CheckChapters(check, track->path, length, name, lesson);
  }
}

}  // namespace

// A chapters track's file: every problem that the reader finds, with its
// line. (The program shows what reads; the rest is left out.)
void CheckChapters(CourseCheck& check, const std::string& path, std::optional<double> length,
                   const std::string& page, int lesson) {
  // A file shared by several pages is read once.
  if (!check.chapterFiles.insert(path).second) return;
  const platform::FileContents file = check.fs.Read(path, practice::kMostChapterFileBytes);
  const std::string name = Relative(path, check.result.course);
  if (file.status != platform::FileContents::Status::kRead) {
    check.Add({.kind = Kind::kChaptersNoHeader,
               .lesson = lesson,
               .path = name,
               .message = name + " (the chapters of " + page +
                          ") could not be read, or is larger than a chapters file can be"});
    return;
  }
  using Problem = practice::ChapterProblem::Kind;
  for (const practice::ChapterProblem& problem :
       practice::ReadChapters(file.bytes, length).problems) {
    const Kind kind = problem.kind == Problem::kNoHeader       ? Kind::kChaptersNoHeader
                      : problem.kind == Problem::kBadTimestamp ? Kind::kChaptersTimestamp
                      : problem.kind == Problem::kOutOfOrder   ? Kind::kChaptersOrder
                      : problem.kind == Problem::kOverlap      ? Kind::kChaptersOverlap
                      : problem.kind == Problem::kEmptyTitle   ? Kind::kChaptersEmptyTitle
                      : problem.kind == Problem::kPastEnd      ? Kind::kChaptersPastEnd
                                                               : Kind::kChaptersTooMany;
    check.Add(
        {.kind = kind,
         .lesson = lesson,
         .path = name,
         .line = problem.line,
         .message = name + " (line " + std::to_string(problem.line) + "): " + problem.message});
  }
}

void CheckPages(CourseCheck& check) {
  // In the order of first use, so that a report reads from lesson 1 on.
  std::vector<std::pair<std::string, int>> pages(check.pages.begin(), check.pages.end());
  std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  // Reading and parsing the pages is most of the work for a big course: it
  // is shared among the processor's cores.
  std::vector<PageScan> scans(pages.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < pages.size();) scans[i] = ScanPage(check.fs, pages[i].first);
  };
  {
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::jthread> helpers;
    if (pages.size() >= 256) {
      for (unsigned i = 1; i < cores; ++i) helpers.emplace_back(work);
    }
    work();
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ReportPage(check, pages[i].first, pages[i].second, scans[i]);
  }
}

}  // namespace corvanta::check
