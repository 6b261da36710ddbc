#pragma once

// The publisher's chapters of a lesson's video: a WebVTT file that the
// page's video names with <track kind="chapters">, read here rather than by
// the page engine, since Internet Explorer's and WebKitGTK's track support
// differ. The program shows what it reads; the course checker reports
// what is wrong with it, each problem with its line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::practice {

struct Chapter {
  double start = 0;  // seconds
  double end = 0;
  std::string title;  // UTF-8, one line, never empty
  bool operator==(const Chapter&) const = default;
};

struct ChapterProblem {
  enum class Kind {
    kNoHeader,      // the first line is not "WEBVTT": engines read nothing
    kBadTimestamp,  // a cue's timing line is unreadable, or ends before it starts
    kOutOfOrder,    // a cue starts before the one before it
    kOverlap,       // a cue starts before the one before it ends
    kEmptyTitle,    // a cue without text
    kPastEnd,       // a cue ends after the video does
    kTooMany,       // more cues than the program shows
  };
  Kind kind;
  int line = 0;  // 1 for the first line
  std::string message;
};

struct ChaptersRead {
  // In order of their starts; a chapter with an unreadable timing line or
  // no title is left out.
  std::vector<Chapter> chapters;
  std::vector<ChapterProblem> problems;
};

// A chapters file is small: more than this is no chapters file.
inline constexpr std::size_t kMostChapterFileBytes = 1u << 20;
// A lesson's bar has room for a few hundred marks at most.
inline constexpr std::size_t kMostChapters = 500;

// Reads a WebVTT file's cues as chapters. The bytes may be UTF-8 or, for a
// file authored on Windows, the ANSI code page; lines may end in CR LF, LF
// or CR. `videoSeconds`: the video's length, when it is known.
ChaptersRead ReadChapters(std::string_view bytes, std::optional<double> videoSeconds = {});

// The chapters file that a lesson's page names, from its address as the page
// resolved it: a file ending in .vtt below `courseFolder` (an absolute
// path), given as the course folder's own path and the file's below it.
// None for any other address: what a page names cannot make the program
// read a file elsewhere.
std::optional<std::string> ChaptersPath(std::string_view address, const std::string& courseFolder);

// A time as a WebVTT file writes it: "00:01:05.250".
std::string VttTime(double seconds);

}  // namespace corvanta::practice
