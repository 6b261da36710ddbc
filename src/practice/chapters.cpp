/*
 * Finds a lesson's chapters file from the address a page gives, and parses its WebVTT text into
 * chapters and a list of problems. ReadChapters splits the decoded text into lines, groups them
 * into blocks at blank lines, and hands each cue's timing line to Timing and the lines after it to
 * Title. A cue that cannot be used is reported and skipped, while one that is merely out of order,
 * overlapping or past the video's end is reported and kept. Sorting comes last, because the order
 * checks need the file's own order.
 */
#include "practice/chapters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/file_url.h"
#include "practice/rules.h"
#include "wincompat/text.h"

namespace corvanta::practice {
namespace {

// The file's lines, as WebVTT splits them: at CR LF, LF or CR.
std::vector<std::string_view> Lines(std::string_view text) {
  // The lines are views into `text`, which must outlive them.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF is one line ending; counting it as two would add blank lines, which end cues and shift
    // the reported line numbers.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without an ending still counts, but a final line ending adds no empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool Blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Digits at `text`'s start, at least `least` of them; the value, or none.
std::optional<long long> Digits(std::string_view& text, std::size_t least, std::size_t most) {
  // Reading stops after `most` digits and leaves further ones in `text`, for the caller to judge.
  // With fewer than `least`, `text` stays as it was.
  std::size_t n = 0;
  long long value = 0;
  while (n < text.size() && n < most && text[n] >= '0' && text[n] <= '9') {
    value = value * 10 + (text[n] - '0');
    ++n;
  }
  if (n < least) return std::nullopt;
  text.remove_prefix(n);
  return value;
}

// A WebVTT timestamp at `text`'s start: [hh:]mm:ss.ttt, the hours two
// digits or more, minutes and seconds under 60.
std::optional<double> Timestamp(std::string_view& text) {
  // Works on a copy, so that `text` moves forward only when the whole timestamp has been read.
  std::string_view rest = text;
  const std::optional<long long> first = Digits(rest, 2, 10);
  if (!first || rest.empty() || rest.front() != ':') return std::nullopt;
  rest.remove_prefix(1);
  const std::optional<long long> second = Digits(rest, 2, 2);
  if (!second) return std::nullopt;
  // The first two numbers are taken as minutes and seconds until a second colon shows that they
  // were hours and minutes: "01:02:03.500" gives 3723.5, "02:03.500" gives 123.5.
  long long hours = 0, minutes = *first, seconds = *second;
  if (!rest.empty() && rest.front() == ':') {
    rest.remove_prefix(1);
    const std::optional<long long> third = Digits(rest, 2, 2);
    if (!third) return std::nullopt;
    hours = *first;
    minutes = *second;
    seconds = *third;
  } else if (text.size() - rest.size() != 5) {
    return std::nullopt;  // minutes are two digits where there are no hours
  }
  if (rest.empty() || rest.front() != '.') return std::nullopt;
  rest.remove_prefix(1);
  const std::string_view before = rest;
  const std::optional<long long> thousandths = Digits(rest, 3, 3);
  // Digits stops after three digits, so a fourth has to be looked for here: "00:01.2345" is
  // refused rather than cut short.
  if (!thousandths || (before.size() > 3 && before[3] >= '0' && before[3] <= '9')) {
    return std::nullopt;
  }
  if (minutes > 59 || seconds > 59) return std::nullopt;
  text = rest;
  return static_cast<double>(hours) * 3600 + static_cast<double>(minutes) * 60 +
         static_cast<double>(seconds) + static_cast<double>(*thousandths) / 1000;
}

// "start --> end [settings]": the two times, or none.
std::optional<std::pair<double, double>> Timing(std::string_view line) {
  line = Trimmed(line);
  const std::optional<double> start = Timestamp(line);
  if (!start) return std::nullopt;
  line = Trimmed(line);
  if (line.substr(0, 3) != "-->") return std::nullopt;
  line.remove_prefix(3);
  line = Trimmed(line);
  const std::optional<double> end = Timestamp(line);
  // Whatever follows the end time must be set off by a blank; the settings themselves are not
  // read.
  if (!end || (!line.empty() && line.front() != ' ' && line.front() != '\t')) return std::nullopt;
  return std::pair{*start, *end};
}

// A cue's text as one line of plain text: its lines joined with a blank,
// tags (<b>, <c.red>, <00:01.000>) left out, the character references the
// format has read, control characters dropped.
std::string Title(const std::vector<std::string_view>& lines) {
  // The lines are joined before tags are looked for, so a tag may begin on one line and close on
  // the next.
  std::string joined;
  for (const std::string_view line : lines) {
    if (!joined.empty()) joined += ' ';
    joined += Trimmed(line);
  }
  std::string out;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const char c = joined[i];
    if (c == '<') {
      const std::size_t close = joined.find('>', i);
      // A tag that is never closed drops the rest of the text.
      if (close == std::string::npos) break;
      i = close;
      continue;
    }
    if (c == '&') {
      static constexpr std::pair<std::string_view, std::string_view> kReferences[] = {
          {"&amp;", "&"}, {"&lt;", "<"},        {"&gt;", ">"},       {"&quot;", "\""},
          {"&#39;", "'"}, {"&nbsp;", "\u00a0"}, {"&lrm;", "\u200e"}, {"&rlm;", "\u200f"}};
      bool known = false;
      for (const auto& [name, text] : kReferences) {
        // References are decoded once, into a separate string: "&amp;lt;" becomes "&lt;" and stays
        // so. In the same way "&lt;b&gt;" yields a visible "<b>", not a tag.
        if (std::string_view(joined).substr(i, name.size()) == name) {
          out += text;
          i += name.size() - 1;
          known = true;
          break;
        }
      }
      // An unknown reference keeps its "&", and its other characters follow as plain text.
      if (!known) out += c;
      continue;
    }
    // The cast keeps the bytes of UTF-8 characters, which are negative where char is signed, from
    // counting as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
    out += c;
  }
  // Trimmed once more, since a tag left out at either end can leave a blank behind.
  return std::string(Trimmed(out));
}

}  // namespace

std::string VttTime(double seconds) {
  // Rounded to whole milliseconds before it is split, so that 59.9996 carries over to 00:01:00.000
  // instead of showing 60 seconds. Negative times become zero.
  const auto ms = static_cast<long long>(std::llround(std::max(0.0, seconds) * 1000));
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60,
                ms / 1000 % 60, ms % 1000);
  return text;
}

std::optional<std::string> ChaptersPath(std::string_view address, const std::string& courseFolder) {
  const std::string folder = FileUrlFromPath(courseFolder);
  if (folder.empty()) return std::nullopt;
  // A fragment or a query names no other file.
  address = address.substr(0, std::min(address.find('#'), address.find('?')));
  // Decoded before the checks below, so that they see an escaped "%2e%2e" as "..".
  const std::string decoded = PercentDecoded(address);
  std::string prefix = PercentDecoded(folder);
  // With the closing slash, a folder "course" does not match a neighbour called "course2".
  if (!prefix.ends_with('/')) prefix += '/';
  // The engine may write the scheme or a drive letter in other letter
  // cases; the file read is the course folder's own path with the rest.
  if (decoded.size() <= prefix.size() ||
      wincompat::FoldCase(decoded.substr(0, prefix.size())) != wincompat::FoldCase(prefix)) {
    return std::nullopt;
  }
  const std::string rest = decoded.substr(prefix.size());
  // These are looked for after decoding: on Windows a backslash would separate folders that the
  // loop below does not split, and a colon can name a drive or a file's stream.
  if (!wincompat::FoldCase(rest).ends_with(".vtt") || rest.find('\\') != std::string::npos ||
      rest.find('\0') != std::string::npos || rest.find(':') != std::string::npos) {
    return std::nullopt;
  }
  // Each part between slashes must be a real name, so the path cannot climb out of the course
  // folder by "..". After the last part `at` becomes one more than the size, which ends the loop.
  for (std::size_t at = 0; at <= rest.size();) {
    const std::size_t slash = std::min(rest.find('/', at), rest.size());
    const std::string_view segment = std::string_view(rest).substr(at, slash - at);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    at = slash + 1;
  }
  // A Windows folder ("C:\\...", "\\\\?\\C:\\...") gets its own separators.
  const bool windows =
      courseFolder.find('\\') != std::string::npos && courseFolder.find('/') == std::string::npos;
  std::string path = courseFolder;
  const char separator = windows ? '\\' : '/';
  if (!path.ends_with(separator)) path += separator;
  std::string below = rest;
  if (windows) std::replace(below.begin(), below.end(), '/', '\\');
  return path + below;
}

ChaptersRead ReadChapters(std::string_view bytes, std::optional<double> videoSeconds) {
  ChaptersRead read;
  if (bytes.size() > kMostChapterFileBytes) bytes = bytes.substr(0, kMostChapterFileBytes);
  // `lines` and each `block` are views into this string, so it has to stay unchanged until the
  // function returns.
  const std::string text = wincompat::DecodeCourseText(bytes);
  const std::vector<std::string_view> lines = Lines(text);
  const auto problem = [&read](ChapterProblem::Kind kind, std::size_t index, std::string message) {
    read.problems.push_back({kind, static_cast<int>(index + 1), std::move(message)});
  };
  // "WEBVTT", alone or followed by a blank and anything.
  const std::string_view first = lines.empty() ? std::string_view() : lines[0];
  // Without the header nothing else is read: the result is this one problem and no chapters.
  if (first.substr(0, 6) != "WEBVTT" || (first.size() > 6 && first[6] != ' ' && first[6] != '\t')) {
    problem(ChapterProblem::Kind::kNoHeader, 0,
            "the file does not begin with the line \"WEBVTT\": no page engine reads it");
    return read;
  }
  std::size_t i = 1;
  // The header's own lines, up to the first blank one.
  while (i < lines.size() && !Blank(lines[i])) ++i;
  // The last chapter kept, in file order; skipped cues do not change it, so the checks below
  // compare kept chapters only.
  std::optional<Chapter> previous;
  std::size_t previousLine = 0;
  while (i < lines.size()) {
    while (i < lines.size() && Blank(lines[i])) ++i;
    if (i >= lines.size()) break;
    const std::size_t blockStart = i;
    std::vector<std::string_view> block;
    while (i < lines.size() && !Blank(lines[i])) block.push_back(lines[i++]);
    // Comments, styles and regions are no cues.
    const std::string_view head = block[0];
    if (head.substr(0, 4) == "NOTE" && (head.size() == 4 || head[4] == ' ' || head[4] == '\t')) {
      continue;
    }
    // Once a chapter has been read, such a line is taken as a cue's identifier instead.
    if ((head == "STYLE" || head == "REGION") && read.chapters.empty() && !previous) continue;
    // An identifier may stand before the timing line.
    std::size_t at = head.find("-->") == std::string_view::npos ? 1 : 0;
    // The block is a single line without an arrow, so there is no second line to hold the times.
    if (at >= block.size()) {
      problem(ChapterProblem::Kind::kBadTimestamp, blockStart,
              "a cue without a timing line (start --> end)");
      continue;
    }
    const std::size_t timingLine = blockStart + at;
    const std::optional<std::pair<double, double>> timing = Timing(block[at]);
    if (!timing) {
      problem(ChapterProblem::Kind::kBadTimestamp, timingLine,
              "the timing line \"" + std::string(Trimmed(block[at])) +
                  "\" is not \"hh:mm:ss.ttt --> hh:mm:ss.ttt\" (hours may be left out)");
      continue;
    }
    const auto [start, timedEnd] = *timing;
    // A last chapter timed "to the end" (999:00:00.000) runs to the end of
    // the longest video a lesson has: a section saved from it, its passes
    // and their spans all stay within what the program keeps.
    const double end = std::min(timedEnd, kLongestVideoSeconds);
    // Compares the time as written, not the capped `end`, so that a cue lying wholly past the
    // limit gets the message below rather than this one. After both checks `end` is later than
    // `start`.
    if (timedEnd <= start) {
      problem(ChapterProblem::Kind::kBadTimestamp, timingLine,
              "the cue ends (" + VttTime(timedEnd) + ") before it starts (" + VttTime(start) + ")");
      continue;
    }
    if (start >= kLongestVideoSeconds) {
      problem(ChapterProblem::Kind::kBadTimestamp, timingLine,
              "the cue starts at " + VttTime(start) + ", later than any lesson's video lasts");
      continue;
    }
    const std::string title = Title(
        std::vector<std::string_view>(block.begin() + static_cast<long>(at) + 1, block.end()));
    if (title.empty()) {
      problem(ChapterProblem::Kind::kEmptyTitle, timingLine,
              "the chapter from " + VttTime(start) + " has no title");
      continue;
    }
    // Compared with the chapter just before, not the latest so far: with starts at 10, 5 and 7,
    // only the 5 is out of order. Such a chapter gets this problem alone, not an overlap as well.
    if (previous && start < previous->start) {
      problem(ChapterProblem::Kind::kOutOfOrder, timingLine,
              "the chapter \"" + title + "\" (" + VttTime(start) +
                  ") starts before the one before it (line " + std::to_string(previousLine + 1) +
                  ", " + VttTime(previous->start) + "): chapters go in the order they play");
    } else if (previous && start < previous->end) {
      problem(ChapterProblem::Kind::kOverlap, timingLine,
              "the chapter \"" + title + "\" starts at " + VttTime(start) +
                  ", before the one before it ends (line " + std::to_string(previousLine + 1) +
                  ", " + VttTime(previous->end) + ")");
    }
    // Half a second is allowed for: in a video of 60 seconds an end at 60.4 passes and one at 60.6
    // is reported. The chapter keeps its end either way.
    if (videoSeconds && end > *videoSeconds + 0.5) {
      problem(ChapterProblem::Kind::kPastEnd, timingLine,
              "the chapter \"" + title + "\" ends at " + VttTime(end) + ", after the video does (" +
                  VttTime(*videoSeconds) + ")");
    }
    // Reached only by a cue that is otherwise usable, so skipped cues do not count toward the
    // limit. Reading stops here, and later cues are not checked.
    if (read.chapters.size() >= kMostChapters) {
      problem(ChapterProblem::Kind::kTooMany, timingLine,
              "more than " + std::to_string(kMostChapters) +
                  " chapters: the program shows the first " + std::to_string(kMostChapters));
      break;
    }
    previous = Chapter{.start = start, .end = end, .title = title};
    previousLine = timingLine;
    read.chapters.push_back(*previous);
  }
  // Stable, so that chapters with the same start stay in the file's order.
  std::stable_sort(read.chapters.begin(), read.chapters.end(),
                   [](const Chapter& a, const Chapter& b) { return a.start < b.start; });
  return read;
}

}  // namespace corvanta::practice
