/*
 * Brings a lesson's progress within its limits, names a course's files, and ties progress to the
 * rows of the lesson list. AsKept works on its own copy: it clamps times, puts settings on their
 * steps, filters sections and notes, and tells the caller in words what it changed. LessonKey
 * turns a video page's path into the key that CourseProgress is mapped by, and RowsOfProgress
 * makes the same key for each row to find its lesson. No state is held between calls.
 */
#include "practice/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "wincompat/text.h"

namespace corvanta {
namespace {

using practice::kLongestVideoSeconds;

// A time in a video as kept: within the longest video; NaN is none.
double KeptSeconds(double seconds, bool& clamped) {
  // NaN compares unequal to everything, so the test below also reports a NaN that became 0.
  const double kept = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, kLongestVideoSeconds);
  if (kept != seconds) clamped = true;
  return kept;
}

void Tell(std::string* clamped, bool was, std::string_view what) {
  if (!was || clamped == nullptr) return;
  *clamped += (clamped->empty() ? "" : ", ") + std::string(what);
}

}  // namespace

LessonProgress AsKept(LessonProgress lesson, std::string* clamped) {
  // Done before the flags exist: a half-marked loop is left out without being reported as clamped.
  if (!lesson.loop.Looping()) lesson.loop = {};
  bool time = false, setting = false, section = false, note = false;
  lesson.position = KeptSeconds(lesson.position, time);
  // Written as a negated test so that a NaN length fails it and is dropped too.
  if (lesson.duration && !(*lesson.duration > 0 && *lesson.duration <= kLongestVideoSeconds)) {
    lesson.duration.reset();
    time = true;
  }
  if (lesson.loop.Looping()) {
    const double start = KeptSeconds(*lesson.loop.start, time);
    const double end = KeptSeconds(*lesson.loop.end, time);
    // Two ends past the longest video are clamped to the same time; such an empty loop is dropped.
    lesson.loop = start < end ? practice::Loop{.start = start, .end = end} : practice::Loop{};
  }
  const auto keep = [&setting](auto value, auto kept) {
    if (kept != value) setting = true;
    return kept;
  };
  lesson.speed = keep(lesson.speed, practice::ClampSpeed(lesson.speed));
  lesson.pause = keep(lesson.pause, practice::ClampPause(lesson.pause));
  lesson.zoom = keep(lesson.zoom, practice::ClampZoom(lesson.zoom));
  const practice::PicturePoint centre{.x = std::isnan(lesson.centre.x) ? 0.5 : lesson.centre.x,
                                      .y = std::isnan(lesson.centre.y) ? 0.5 : lesson.centre.y};
  // The zoom must be clamped first, since it sets the centre's range: at zoom 2 an x of 0.9
  // becomes 0.75.
  lesson.centre = keep(lesson.centre, practice::ClampCentre(centre, lesson.zoom));
  if (lesson.tempo) lesson.tempo = keep(lesson.tempo, practice::ClampTempo(*lesson.tempo));
  lesson.beats = keep(lesson.beats, practice::ClampBeats(lesson.beats));

  practice::Sections sections;
  for (practice::Section s : lesson.sections) {
    s.start = KeptSeconds(s.start, section);
    s.end = KeptSeconds(s.end, section);
    const std::string name = practice::SectionName(s.name);
    if (name != s.name) section = true;
    s.name = name;
    if (const int target = practice::ClampSpeed(s.target); target != s.target) {
      s.target = target;
      section = true;
    }
    // Numbers must rise strictly, which drops duplicates and bounds the count: of 1, 3, 2 the last
    // is dropped. WithSection sorts for this reason.
    if (s.number < 1 || s.number > practice::kMostSections || !(s.start < s.end) ||
        (!sections.empty() && sections.back().number >= s.number)) {
      section = true;
      continue;
    }
    sections.push_back(std::move(s));
  }
  lesson.sections = std::move(sections);

  practice::Notes notes;
  for (practice::Note n : lesson.notes) {
    n.time = KeptSeconds(n.time, note);
    const std::string text = practice::NoteText(n.text);
    // A note whose text NoteText would alter is dropped whole, while a section's name is
    // corrected. Past kMostNotes, the later ones in the given order go, as sorting comes
    // afterwards.
    if (text != n.text || text.empty() || practice::CharactersIn(text) > practice::kLongestNote ||
        notes.size() == practice::kMostNotes) {
      note = true;
      continue;
    }
    notes.push_back(std::move(n));
  }
  // Stable, so notes of the same time keep their order, as WithNote places them.
  std::stable_sort(
      notes.begin(), notes.end(),
      [](const practice::Note& a, const practice::Note& b) { return a.time < b.time; });
  lesson.notes = std::move(notes);

  Tell(clamped, time, "a time past the longest video");
  Tell(clamped, setting, "a setting off its steps");
  Tell(clamped, section, "a section out of range");
  Tell(clamped, note, "a note out of range");
  return lesson;
}

std::string CourseFileStem(std::string_view courseRealPath) {
  // FNV-1a, 64 bits: stable from one version of the program to the next.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : courseRealPath) {
    // Without the cast a byte from 0x80 up could be sign-extended and change the hash's upper
    // bits.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "course-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

// LessonKey returns the empty string for a page outside the course, so it can't stand for a
// lesson.
bool IsLessonKey(std::string_view key) {
  return !key.empty() && key.find('\0') == std::string_view::npos;
}

std::string LessonKey(std::string_view videoPage, std::string_view courseFolder) {
  while (courseFolder.size() > 1 && (courseFolder.back() == '/' || courseFolder.back() == '\\')) {
    courseFolder.remove_suffix(1);
  }
  // Asks for at least one character after the separator, which also keeps the index below in
  // range.
  if (videoPage.size() <= courseFolder.size() + 1) return "";
  const char separator = videoPage[courseFolder.size()];
  // Keeps a sibling folder out: for "/c/guitar", the page "/c/guitar2/a.htm" has '2' here.
  if (separator != '/' && separator != '\\') return "";
  // Windows names a folder in any letter case.
  const std::string_view prefix = videoPage.substr(0, courseFolder.size());
  // Letter case is ignored only where the separator is a backslash, as in a Windows path.
  if (prefix != courseFolder &&
      (separator != '\\' || wincompat::FoldCase(prefix) != wincompat::FoldCase(courseFolder))) {
    return "";
  }
  std::string key(videoPage.substr(courseFolder.size() + 1));
  for (char& c : key) {
    if (c == '\\') c = '/';
  }
  return key;
}

ProgressRows RowsOfProgress(const LessonTable& lessons, const CourseProgress& progress,
                            std::string_view courseFolder) {
  ProgressRows rows;
  const bool anyWatched = std::any_of(progress.lessons.begin(), progress.lessons.end(),
                                      [](const auto& lesson) { return lesson.second.watched; });
  if (!anyWatched && progress.lastPlayed.empty()) return rows;
  for (std::size_t row = 0; row < lessons.size(); ++row) {
    const std::string key = LessonKey(lessons[row].videoPage, courseFolder);
    // An empty key would otherwise equal an empty lastPlayed and mark a row as played last.
    if (key.empty()) continue;
    if (const auto it = progress.lessons.find(key);
        it != progress.lessons.end() && it->second.watched) {
      rows.watched.push_back(row);
    }
    if (!rows.lastPlayed && key == progress.lastPlayed) rows.lastPlayed = row;
  }
  return rows;
}

}  // namespace corvanta
