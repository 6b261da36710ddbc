/*
 * Holds the practice rules as plain functions without state: the steps of speed, pause, beats,
 * tempo and zoom, the loop and its numbered sections, notes, chapters, and when a video resumes or
 * counts as watched. Lists are taken by value and returned changed, so the caller must keep the
 * result. The Clamp functions set what a stored value may be, and the Next functions must step
 * through values that those accept. Sections are kept by number, notes and chapters by time, and
 * several lookups rely on that order.
 */
#include "practice/rules.h"

#include <algorithm>
#include <cmath>

#include "wincompat/text.h"

namespace corvanta::practice {

// With a step of 5, for example, 73 gives 14.6 rungs, rounded to 15, so 75. The division is in
// double because whole numbers would cut off the fraction before rounding.
int ClampSpeed(int percent) {
  // Onto the ladder's rungs (multiples of the step), then within bounds.
  const int rung =
      static_cast<int>(std::lround(percent / static_cast<double>(kSpeedStep))) * kSpeedStep;
  return std::clamp(rung, kSlowest, kFastest);
}

// The inner clamp puts a speed on a rung first, so the step starts from the ladder; the outer one
// holds it at the slowest.
int Slower(int percent) { return ClampSpeed(ClampSpeed(percent) - kSpeedStep); }

int Faster(int percent) { return ClampSpeed(ClampSpeed(percent) + kSpeedStep); }

Loop PressLoopKey(const Loop& loop, double position) {
  if (loop.Looping()) return {};
  if (!loop.start) return {.start = position};
  // A second press too near the start changes nothing: the loop goes on waiting for its end.
  if (std::abs(position - *loop.start) < kShortestLoopSeconds) return loop;
  // The second press may lie before the first: a start at 12 and a press at 8 loop from 8 to 12.
  return {.start = std::min(*loop.start, position), .end = std::max(*loop.start, position)};
}

int TrainerSpeedAfterPass(int percent) {
  const int speed = ClampSpeed(percent);
  // The trainer climbs to normal speed and stops; a speed already above it is left alone.
  return speed >= kNormal ? speed : std::min(kNormal, speed + kSpeedStep);
}

// Finds the lowest free number, so one that was removed is used again: with 1 and 3 taken it gives
// 2.
std::optional<int> NextSectionNumber(const Sections& sections) {
  for (int number = 1; number <= kMostSections; ++number) {
    if (SectionNumbered(sections, number) == nullptr) return number;
  }
  return std::nullopt;
}

// Replaces a section of the same number. The new one starts with the default target, and an
// unusable loop or number returns the list unchanged.
Sections WithSection(Sections sections, int number, const Loop& loop, std::string name) {
  if (!loop.Looping() || number < 1 || number > kMostSections) return sections;
  sections = WithoutSection(std::move(sections), number);
  sections.push_back(
      {.number = number, .start = *loop.start, .end = *loop.end, .name = SectionName(name)});
  std::sort(sections.begin(), sections.end(),
            [](const Section& a, const Section& b) { return a.number < b.number; });
  return sections;
}

// The pointer leads into the caller's list and is good only until that list changes or goes away.
const Section* SectionNumbered(const Sections& sections, int number) {
  const auto it = std::find_if(sections.begin(), sections.end(),
                               [number](const Section& s) { return s.number == number; });
  return it == sections.end() ? nullptr : &*it;
}

const Section* LoopingSection(const Sections& sections, const Loop& loop) {
  if (!loop.Looping()) return nullptr;
  const auto it = std::find_if(sections.begin(), sections.end(), [&loop](const Section& s) {
    // Exact equality works because LoopOf copies the section's times; a loop marked by hand close
    // to them does not count.
    return s.start == *loop.start && s.end == *loop.end;
  });
  return it == sections.end() ? nullptr : &*it;
}

Sections WithoutSection(Sections sections, int number) {
  std::erase_if(sections, [number](const Section& s) { return s.number == number; });
  return sections;
}

Loop LoopOf(const Section& section) { return {.start = section.start, .end = section.end}; }

int NextPause(int seconds) {
  switch (seconds) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
      return 4;
    default:
      return 0;
  }
}

int ClampPause(int seconds) {
  // Must accept each step of NextPause, or a pause chosen there would be lost when progress is
  // kept.
  return seconds == 1 || seconds == 2 || seconds == kLongestPause ? seconds : 0;
}

// The round is 4, 2, 3, 6 and back to 4.
int NextBeats(int beats) {
  switch (beats) {
    case 4:
      return 2;
    case 2:
      return 3;
    case 3:
      return 6;
    default:
      return 4;
  }
}

int ClampBeats(int beats) { return beats == 2 || beats == 3 || beats == 6 ? beats : kDefaultBeats; }

std::optional<int> ClampTempo(int bpm) {
  // A tempo out of range is dropped, not moved to the nearest bound.
  if (bpm < kSlowestTempo || bpm > kFastestTempo) return std::nullopt;
  return bpm;
}

std::optional<int> TempoFromTaps(std::span<const double> tapsMs, int speed) {
  if (tapsMs.size() < 2) return std::nullopt;
  // The run that ends with the last tap: back to a gap too long (or a tap
  // out of order), kMostTaps taps at most.
  std::size_t first = tapsMs.size() - 1;
  while (first > 0 && tapsMs.size() - first < kMostTaps) {
    const double gap = tapsMs[first] - tapsMs[first - 1];
    // The negated test also stops at a NaN gap.
    if (!(gap > 0 && gap <= kLongestTapGapMs)) break;
    --first;
  }
  const std::size_t taps = tapsMs.size() - first;
  if (taps < 2) return std::nullopt;
  const double mean = (tapsMs.back() - tapsMs[first]) / static_cast<double>(taps - 1);
  // A mean gap of 500 ms is 120 beats a minute; tapped at half of normal speed, the tempo at full
  // speed is 240.
  const double full = 60000.0 / mean * kNormal / ClampSpeed(speed);
  // Must come before the rounding, as a tiny gap gives a number too large for an int.
  if (!std::isfinite(full) || full > 1e6) return std::nullopt;
  return ClampTempo(static_cast<int>(std::lround(full)));
}

double BeatSeconds(std::optional<int> tempo, int speed) {
  if (!tempo) return 1.0;
  // The reverse of TempoFromTaps: 120 lasts 0.5 seconds at normal speed and 1 second at half. The
  // tempo must not be 0.
  return 60.0 * kNormal / (static_cast<double>(*tempo) * ClampSpeed(speed));
}

namespace {

// Must stay in rising order from 1.0, since NextZoom takes the first step above the present one.
constexpr double kZoomSteps[] = {1.0, 1.5, 2.0, kMostZoom};

}  // namespace

double NextZoom(double zoom) {
  for (const double step : kZoomSteps) {
    // The small margin keeps a zoom a rounding error below a step from being given that same step
    // again.
    if (step > zoom + 1e-9) return step;
  }
  return 1.0;
}

double ClampZoom(double zoom) {
  for (const double step : kZoomSteps) {
    if (std::abs(step - zoom) < 1e-9) return step;
  }
  return 1.0;
}

CentreRange CentreRangeAt(double zoom) {
  // Half the visible part's width: at zoom 2 the centre stays within 0.25 to 0.75, so no edge of
  // the picture is passed. A zoom below 1 counts as 1, which keeps low from exceeding high.
  const double half = 0.5 / std::max(1.0, zoom);
  return {.low = half, .high = 1 - half};
}

PicturePoint ClampCentre(PicturePoint centre, double zoom) {
  const CentreRange range = CentreRangeAt(zoom);
  const auto clamp = [&range](double v) {
    return std::isfinite(v) ? std::clamp(v, range.low, range.high) : 0.5;
  };
  return {.x = clamp(centre.x), .y = clamp(centre.y)};
}

double FrameStep(std::optional<double> framesPerSecond) {
  if (!framesPerSecond || !(*framesPerSecond > 0) || !std::isfinite(*framesPerSecond)) {
    return 1.0 / 30;
  }
  return 1.0 / *framesPerSecond;
}

std::optional<double> VideoSeconds(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kLongestVideoSeconds) return std::nullopt;
  // Rounds to a millionth of a second: 1.23456789 becomes 1.234568.
  return std::round(seconds * 1e6) / 1e6;
}

namespace {

bool Known(std::optional<double> duration) {
  return duration && std::isfinite(*duration) && *duration > 0;
}

}  // namespace

bool ShouldResume(double position, std::optional<double> duration) {
  if (!std::isfinite(position) || position < kResumeFromSeconds) return false;
  // In a video of 100 seconds, a position of 95 or later starts afresh; with no known length it
  // resumes.
  return !Known(duration) || position < *duration * 0.95;
}

bool CountsAsWatched(double position, std::optional<double> duration, bool ended) {
  if (ended) return true;
  // Of 100 seconds, 90 are enough, so a video can count as watched and still resume.
  return Known(duration) && std::isfinite(position) && position >= *duration * 0.9;
}

namespace {

// One line of UTF-8 text: control characters dropped; "" for text that is
// not UTF-8.
std::string OneLine(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Every byte of a multi-byte character is 0x80 or more, so dropping control bytes can't split
    // one; the unsigned cast keeps those bytes from looking negative.
    if (byte >= 0x20 && byte != 0x7f) out += c;
  }
  return wincompat::IsValidUtf8(out) ? out : std::string();
}

}  // namespace

std::string SectionName(std::string_view text) {
  return std::string(wincompat::TruncateUtf8(OneLine(text), kLongestSectionName));
}

// Trims spaces at both ends; applied to its own result it changes nothing, which AsKept relies on.
// The length is not limited here.
std::string NoteText(std::string_view text) {
  const std::string out = OneLine(text);
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::size_t CharactersIn(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // Skips UTF-8 continuation bytes, so a two-byte letter such as é counts once.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

Notes WithNote(Notes notes, Note note) {
  // Goes after notes of the same time; the list must already be in order.
  const auto at = std::upper_bound(notes.begin(), notes.end(), note.time,
                                   [](double time, const Note& n) { return time < n.time; });
  notes.insert(at, std::move(note));
  return notes;
}

std::optional<double> PreviousChapterStart(std::span<const Chapter> chapters, double position) {
  if (chapters.empty()) return std::nullopt;
  // The last chapter begun by now.
  std::size_t current = 0;
  for (std::size_t i = 0; i < chapters.size() && chapters[i].start <= position; ++i) current = i;
  // With chapters at 0 and 60, a press well into the second returns 60 and one just after its
  // start returns 0. Before or in the first chapter, the first start is given.
  if (position - chapters[current].start > kChapterRestartSeconds || current == 0) {
    return chapters[current].start;
  }
  return chapters[current - 1].start;
}

std::optional<double> NextChapterStart(std::span<const Chapter> chapters, double position) {
  // A little past the position: a press at a chapter's start goes on.
  for (const Chapter& chapter : chapters) {
    // At 59.98, a chapter that starts at 60 counts as reached and the one after it is given.
    if (chapter.start > position + 0.05) return chapter.start;
  }
  return std::nullopt;
}

const Chapter* ChapterAt(std::span<const Chapter> chapters, double position) {
  const Chapter* at = nullptr;
  for (const Chapter& chapter : chapters) {
    // The end is not part of a chapter, so a shared boundary belongs to the next. Where chapters
    // overlap the later one in the list wins, and in a gap there is none.
    if (chapter.start <= position && position < chapter.end) at = &chapter;
  }
  return at;
}

}  // namespace corvanta::practice
