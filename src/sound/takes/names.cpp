/*
 * Builds a take's file name, checks names read back, and words a take's section for the list.
 * TakeFileName joins lesson, section, day and speed, then adds a number while its callback knows
 * the name. IsTakeFileName must accept whatever the builder puts out, so the two change together.
 */
#include "takes/names.h"

#include <cmath>

namespace corvanta::takes {
namespace {

constexpr std::size_t kLongestName = 200;
constexpr std::size_t kLongestLessonPart = 60;

bool Plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// The lesson's page's name (its key is the page's path) in plain
// characters: each run of others is one '-'.
std::string LessonPart(std::string_view lesson) {
  if (const std::size_t slash = lesson.find_last_of("/\\"); slash != std::string_view::npos) {
    lesson.remove_prefix(slash + 1);
  }
  // A dot in first place is no extension: ".page" is not cut to nothing here and ends as "page".
  if (const std::size_t dot = lesson.rfind('.'); dot != std::string_view::npos && dot > 0) {
    lesson = lesson.substr(0, dot);
  }
  std::string part;
  // This goes byte by byte, so the bytes of an accented letter and a space after it are one run:
  // "Café one!" gives "Caf-one-", and the last '-' is trimmed below.
  for (const char c : lesson) {
    if (Plain(c)) {
      part += c;
    } else if (!part.empty() && part.back() != '-') {
      part += '-';
    }
    if (part.size() >= kLongestLessonPart) break;
  }
  while (!part.empty() && part.back() == '-') part.pop_back();
  return part.empty() ? "lesson" : part;
}

// "1m05.0s": minutes and seconds to a tenth.
std::string Moment(int ms) {
  // Rounded once and only then split, so the seconds cannot show 60: 59,960 ms is 600 tenths,
  // "1m00.0s".
  const long tenths = std::lround(ms / 100.0);
  const long minutes = tenths / 600;
  const long rest = tenths % 600;
  std::string seconds = std::to_string(rest / 10);
  if (seconds.size() < 2) seconds = "0" + seconds;
  return std::to_string(minutes) + "m" + seconds + "." + std::to_string(rest % 10) + "s";
}

// "1:05", as the bar writes a time.
std::string Clock(int ms) {
  // Coarser than Moment: 12,600 ms is "0:13" here and "0m12.6s" in the file name.
  const int seconds = static_cast<int>(std::lround(ms / 1000.0));
  std::string rest = std::to_string(seconds % 60);
  if (rest.size() < 2) rest = "0" + rest;
  return std::to_string(seconds / 60) + ":" + rest;
}

}  // namespace

std::string TakeFileName(const Take& take, const std::function<bool(const std::string&)>& taken) {
  std::string stem = LessonPart(take.lesson) + "_";
  stem += take.span ? Moment(take.span->startMs) + "-" + Moment(take.span->endMs)
                    : "from-" + Moment(take.fromMs);
  stem += "_" + practice::DayText(take.day) + "_" + std::to_string(take.speed) + "pct";
  // The first try has no number and the second ends in "_2". The loop ends only when `taken`
  // returns false.
  for (int n = 1;; ++n) {
    std::string name = stem + (n == 1 ? "" : "_" + std::to_string(n)) + ".wav";
    if (!taken(name)) return name;
  }
}

bool IsTakeFileName(std::string_view name) {
  // Five characters are the least that leave one before ".wav".
  if (name.size() < 5 || name.size() > kLongestName || name.front() == '.') return false;
  if (!name.ends_with(".wav") || name.find("..") != std::string_view::npos) return false;
  // No slash, backslash or colon passes, so the name cannot lead to another folder when it is
  // joined to a path.
  for (const char c : name) {
    if (!Plain(c) && c != '_' && c != '.') return false;
  }
  return true;
}

std::string TakeSpanText(const Take& take) {
  if (!take.span) return "from " + Clock(take.fromMs);
  return Clock(take.span->startMs) + "\u2013" + Clock(take.span->endMs);
}

}  // namespace corvanta::takes
