#include "practice/progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/json.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "wincompat/text.h"

namespace corvanta {
namespace {

// Version 2 adds each lesson's pause, zoom and its centre, and sections;
// version 3 a section's name (a chapter saved as a section) and the
// student's notes, a line each after their lesson's; version 4 the
// count-in (on or off, its tempo, its beats). Files of earlier versions
// still read. A later version's file is not this
// program's to read or to replace.
constexpr std::string_view kHeaderStart = "Corvanta Courseware progress ";
constexpr int kVersion = 4;
constexpr std::string_view kEnd = "end";
// No course's progress comes near this; a larger file is no progress file.
constexpr std::size_t kMaxProgressBytes = 16u << 20;
using practice::kLongestVideoSeconds;
// Copies of unreadable files set aside beside the file, at most: past that
// the last one is replaced.
constexpr int kMostSetAside = 100;

// Paths go in one field: the few bytes that would end it are written as
// %XX, and so is '%' itself; `alsoEscaped` are more such bytes (those that
// part a field's own parts).
}  // namespace

std::string EscapeField(std::string_view text, std::string_view alsoEscaped) {
  std::string out;
  for (const char c : text) {
    if (c == '%' || c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
        alsoEscaped.find(c) != std::string_view::npos) {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> UnescapeField(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    unsigned value = 0;
    if (i + 2 >= text.size()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

namespace {

std::optional<double> ReadNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < 0 || value > kLongestVideoSeconds) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> ReadFlag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

}  // namespace

std::vector<std::string_view> FieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t space = line.find(' ', at);
    fields.push_back(line.substr(at, space - at));
    if (space == std::string_view::npos) return fields;
    at = space + 1;
  }
}

namespace {

std::optional<int> ReadWhole(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "-", or the sections as "number:start:end", apart by commas, by number;
// from version 3 a section may have ":name" after them.
std::optional<practice::Sections> ReadSections(std::string_view text, int version) {
  practice::Sections sections;
  if (text == "-") return sections;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string_view one = text.substr(at, comma - at);
    const std::size_t first = one.find(':');
    const std::size_t second = first == std::string_view::npos ? first : one.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::size_t third = version >= 3 ? one.find(':', second + 1) : std::string_view::npos;
    const auto number = ReadWhole(one.substr(0, first));
    const auto start = ReadNumber(one.substr(first + 1, second - first - 1));
    const auto end = ReadNumber(one.substr(second + 1, third - second - 1));
    const auto name = third == std::string_view::npos ? std::optional<std::string>(std::string())
                                                      : UnescapeField(one.substr(third + 1));
    if (!number || *number < 1 || *number > practice::kMostSections || !start || !end ||
        !(*start < *end) || (!sections.empty() && sections.back().number >= *number) || !name ||
        practice::SectionName(*name) != *name ||
        (third != std::string_view::npos && name->empty())) {
      return std::nullopt;
    }
    sections.push_back({.number = *number, .start = *start, .end = *end, .name = *name});
    at = comma + 1;
  }
  return sections;
}

std::string WriteSections(const practice::Sections& sections) {
  std::string out;
  for (const practice::Section& s : sections) {
    out += (out.empty() ? "" : ",") + std::to_string(s.number) + ":" + json::Number(s.start) + ":" +
           json::Number(s.end) + (s.name.empty() ? "" : ":" + EscapeField(s.name, ",:"));
  }
  return out.empty() ? "-" : out;
}

std::optional<std::pair<std::string, LessonProgress>> ReadLesson(
    const std::vector<std::string_view>& f, int version) {
  if (f.size() != (version == 1 ? 9u : version <= 3 ? 14u : 17u)) return std::nullopt;
  auto key = UnescapeField(f[1]);
  const auto position = ReadNumber(f[2]);
  // "-" for a length not known yet; a known one is more than nothing.
  const auto duration = f[3] == "-" ? std::optional<double>(-1) : ReadNumber(f[3]);
  const auto watched = ReadFlag(f[4]);
  const auto speed = ReadWhole(f[5]);
  const auto mirrored = ReadFlag(f[8]);
  if (!key || key->empty() || !position || !duration || !watched || !mirrored || !speed ||
      *speed != practice::ClampSpeed(*speed) || *duration == 0) {
    return std::nullopt;
  }
  LessonProgress lesson{
      .position = *position, .watched = *watched, .speed = *speed, .mirrored = *mirrored};
  if (*duration > 0) lesson.duration = *duration;
  if (f[6] != "-" || f[7] != "-") {
    const auto start = ReadNumber(f[6]);
    const auto end = ReadNumber(f[7]);
    if (!start || !end || !(*start < *end)) return std::nullopt;
    lesson.loop = {.start = *start, .end = *end};
  }
  if (version == 1) return std::pair{std::move(*key), lesson};
  const auto pause = ReadWhole(f[9]);
  const auto zoom = ReadNumber(f[10]);
  const auto x = ReadNumber(f[11]);
  const auto y = ReadNumber(f[12]);
  const std::optional<practice::PicturePoint> centre =
      x && y ? std::optional(practice::PicturePoint{.x = *x, .y = *y}) : std::nullopt;
  const auto sections = ReadSections(f[13], version);
  if (!pause || *pause != practice::ClampPause(*pause) || !zoom ||
      *zoom != practice::ClampZoom(*zoom) || !centre || !sections ||
      *centre != practice::ClampCentre(*centre, *zoom)) {
    return std::nullopt;
  }
  lesson.pause = *pause;
  lesson.zoom = *zoom;
  lesson.centre = *centre;
  lesson.sections = std::move(*sections);
  if (version <= 3) return std::pair{std::move(*key), lesson};
  const auto countIn = ReadFlag(f[14]);
  const bool noTempo = f[15] == "-";
  const auto tempo = noTempo ? std::nullopt : ReadWhole(f[15]);
  const auto beats = ReadWhole(f[16]);
  if (!countIn || (!noTempo && (!tempo || !practice::ClampTempo(*tempo))) || !beats ||
      *beats != practice::ClampBeats(*beats)) {
    return std::nullopt;
  }
  lesson.countIn = *countIn;
  lesson.tempo = tempo;
  lesson.beats = *beats;
  return std::pair{std::move(*key), lesson};
}

// "note TIME TEXT": a note as the file keeps it, its text escaped.
std::optional<practice::Note> ReadNote(const std::vector<std::string_view>& f) {
  const auto time = ReadNumber(f[1]);
  const auto text = UnescapeField(f[2]);
  if (!time || !text || text->empty() || practice::NoteText(*text) != *text ||
      practice::CharactersIn(*text) > practice::kLongestNote) {
    return std::nullopt;
  }
  return practice::Note{.time = *time, .text = *text};
}

}  // namespace

LessonProgress AsKept(LessonProgress lesson) {
  if (!lesson.loop.Looping()) lesson.loop = {};
  return lesson;
}

std::string WriteProgressText(const CourseProgress& progress) {
  std::string text = std::string(kHeaderStart) + std::to_string(kVersion) + "\ncourse " +
                     EscapeField(progress.course) + "\n";
  if (!progress.lastPlayed.empty()) text += "last " + EscapeField(progress.lastPlayed) + "\n";
  for (const auto& [key, lesson] : progress.lessons) {
    const bool knownLength =
        lesson.duration && *lesson.duration > 0 && *lesson.duration <= kLongestVideoSeconds;
    text += "lesson " + EscapeField(key) + " " + json::Number(lesson.position) + " " +
            (knownLength ? json::Number(*lesson.duration) : std::string("-")) + " " +
            (lesson.watched ? "1" : "0") + " " + std::to_string(lesson.speed) + " " +
            (lesson.loop.Looping()
                 ? json::Number(*lesson.loop.start) + " " + json::Number(*lesson.loop.end)
                 : std::string("- -")) +
            " " + (lesson.mirrored ? "1" : "0") + " " + std::to_string(lesson.pause) + " " +
            json::Number(lesson.zoom) + " " + json::Number(lesson.centre.x) + " " +
            json::Number(lesson.centre.y) + " " + WriteSections(lesson.sections) + " " +
            (lesson.countIn ? "1" : "0") + " " +
            (lesson.tempo ? std::to_string(*lesson.tempo) : std::string("-")) + " " +
            std::to_string(lesson.beats) + "\n";
    for (const practice::Note& note : lesson.notes) {
      text += "note " + json::Number(note.time) + " " + EscapeField(note.text) + "\n";
    }
  }
  return text + std::string(kEnd) + "\n";
}

ProgressReading ReadProgressText(std::string_view text) {
  if (!text.ends_with('\n')) return {.damage = "it ends in the middle of a line"};
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  const std::optional<int> version = lines.front().starts_with(kHeaderStart)
                                         ? ReadWhole(lines.front().substr(kHeaderStart.size()))
                                         : std::nullopt;
  if (!version || *version < 1) return {.damage = "it is no progress file"};
  if (*version > kVersion) {
    return {.damage = "a newer version of the program wrote it", .newer = true};
  }
  if (lines.back() != kEnd) return {.damage = "it is cut short"};
  CourseProgress progress;
  practice::Notes* notesOf = nullptr;  // the lesson the lines are about
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> f = FieldsOf(lines[i]);
    const std::string where = "line " + std::to_string(i + 1);
    if (i == 1) {
      auto course = f.size() == 2 && f[0] == "course" ? UnescapeField(f[1]) : std::nullopt;
      if (!course || course->empty()) return {.damage = where + " names no course"};
      progress.course = std::move(*course);
    } else if (f[0] == "last" && f.size() == 2 && progress.lastPlayed.empty()) {
      auto last = UnescapeField(f[1]);
      if (!last || last->empty()) return {.damage = where + " is no lesson"};
      progress.lastPlayed = std::move(*last);
    } else if (f[0] == "lesson") {
      auto lesson = ReadLesson(f, *version);
      if (!lesson) return {.damage = where + " is no lesson's progress"};
      const auto [at, added] = progress.lessons.insert(std::move(*lesson));
      if (!added) return {.damage = where + " is no lesson's progress"};
      notesOf = &at->second.notes;
    } else if (f[0] == "note" && *version >= 3) {
      // A note belongs to the lesson whose line it follows.
      std::optional<practice::Note> note = f.size() == 3 ? ReadNote(f) : std::nullopt;
      if (!note || notesOf == nullptr || notesOf->size() >= practice::kMostNotes ||
          (!notesOf->empty() && notesOf->back().time > note->time)) {
        return {.damage = where + " is no note of a lesson"};
      }
      notesOf->push_back(std::move(*note));
    } else {
      return {.damage = where + " is not understood"};
    }
  }
  if (progress.course.empty()) return {.damage = "it names no course"};
  return {.progress = std::move(progress)};
}

CourseProgress MergeProgress(const CourseProgress& onDisk, const CourseProgress& mine,
                             const std::set<std::string>& changed, bool lastPlayedChanged) {
  CourseProgress merged = onDisk;
  merged.course = mine.course;
  for (const std::string& key : changed) {
    if (const auto it = mine.lessons.find(key); it != mine.lessons.end()) {
      merged.lessons[key] = it->second;
    } else {
      merged.lessons.erase(key);
    }
  }
  if (lastPlayedChanged) merged.lastPlayed = mine.lastPlayed;
  return merged;
}

std::string ProgressFileName(std::string_view courseRealPath) {
  // FNV-1a, 64 bits: stable from one version of the program to the next.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : courseRealPath) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char name[40];
  std::snprintf(name, sizeof name, "course-%016llx.progress",
                static_cast<unsigned long long>(hash));
  return name;
}

std::string LessonKey(std::string_view videoPage, std::string_view courseFolder) {
  while (courseFolder.size() > 1 && (courseFolder.back() == '/' || courseFolder.back() == '\\')) {
    courseFolder.remove_suffix(1);
  }
  if (videoPage.size() <= courseFolder.size() + 1) return "";
  const char separator = videoPage[courseFolder.size()];
  if (separator != '/' && separator != '\\') return "";
  // Windows names a folder in any letter case.
  const std::string_view prefix = videoPage.substr(0, courseFolder.size());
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
    if (key.empty()) continue;
    if (const auto it = progress.lessons.find(key);
        it != progress.lessons.end() && it->second.watched) {
      rows.watched.push_back(row);
    }
    if (!rows.lastPlayed && key == progress.lastPlayed) rows.lastPlayed = row;
  }
  return rows;
}

ProgressStore::ProgressStore(std::string file, std::string courseRealPath,
                             std::function<void(const std::string&)> warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
  progress_.course = std::move(courseRealPath);
}

ProgressReading ReadProgressFile(const std::string& file, std::string_view courseRealPath) {
  const platform::FileContents contents = platform::ReadRegularFile(file, kMaxProgressBytes);
  if (contents.status != platform::FileContents::Status::kRead) {
    return {.damage = "it cannot be read as a file"};
  }
  ProgressReading reading = ReadProgressText(contents.bytes);
  if (reading.progress && reading.progress->course != courseRealPath) {
    return {.damage = "it belongs to another course"};
  }
  return reading;
}

ProgressReading ProgressStore::ReadOnDisk() const {
  return ReadProgressFile(file_, progress_.course);
}

const CourseProgress& ProgressStore::Load() {
  if (platform::KindOf(file_) == platform::EntryKind::kMissing) return progress_;
  ProgressReading reading = ReadOnDisk();
  if (reading.newer) {
    WarnNewer();
    return progress_;
  }
  if (!reading.progress) {
    std::string why;
    const std::string aside = SetAside(why);
    warn_("The progress file " + file_ + " is damaged (" + reading.damage + ")" +
          (!aside.empty() ? ": it is set aside as " + aside
                          : " and cannot be set aside (" + why + ")") +
          ", and progress starts afresh");
    return progress_;
  }
  progress_ = std::move(*reading.progress);
  return progress_;
}

std::string SetAside(const std::string& file, std::string& why) {
  std::string aside;
  for (int n = 1; n <= kMostSetAside; ++n) {
    aside = n == 1 ? file + ".bad" : file + "." + std::to_string(n) + ".bad";
    if (platform::KindOf(aside) == platform::EntryKind::kMissing) break;
  }
  why = platform::RenameFile(file, aside);
  return why.empty() ? aside : std::string();
}

std::string ProgressStore::SetAside(std::string& why) { return corvanta::SetAside(file_, why); }

void ProgressStore::WarnNewer() {
  if (!warnedNewer_) {
    warn_("The progress file " + file_ +
          " was written by a newer version of Corvanta Courseware: it is left as it is, and "
          "this run's progress is kept only until the program ends");
  }
  warnedNewer_ = true;
}

void ProgressStore::Update(const std::string& lesson, const LessonProgress& value) {
  if (lesson.empty()) return;
  auto& kept = progress_.lessons[lesson];
  if (kept == AsKept(value)) return;
  kept = AsKept(value);
  changed_.insert(lesson);
  dirty_ = true;
}

void ProgressStore::SetLastPlayed(const std::string& lesson) {
  if (lesson.empty() || progress_.lastPlayed == lesson) return;
  progress_.lastPlayed = lesson;
  lastChanged_ = true;
  dirty_ = true;
}

bool ProgressStore::Save() {
  if (!dirty_) return true;
  // What is on disk now: another program's lessons to keep, nothing, or a
  // file that cannot be read, which is set aside before anything takes its
  // place.
  std::optional<CourseProgress> onDisk;
  std::string damage;
  if (platform::KindOf(file_) == platform::EntryKind::kMissing) {
    onDisk = CourseProgress{.course = progress_.course};
  } else {
    ProgressReading reading = ReadOnDisk();
    if (reading.newer) {
      WarnNewer();
      return false;
    }
    onDisk = std::move(reading.progress);
    damage = std::move(reading.damage);
  }
  CourseProgress merged;
  if (onDisk) {
    merged = MergeProgress(*onDisk, progress_, changed_, lastChanged_);
  } else {
    std::string why;
    const std::string aside = SetAside(why);
    if (aside.empty()) {
      if (!warnedWrite_) {
        warn_("Progress is not kept: the progress file " + file_ + " is damaged (" + damage +
              ") and cannot be set aside (" + why + ")");
      }
      warnedWrite_ = true;
      return false;
    }
    warn_("The progress file " + file_ + " was damaged (" + damage + "): it is set aside as " +
          aside + ", and what this run knows is written in its place");
    // Everything this run read at its start and changed since: the most
    // that is left to keep.
    merged = progress_;
  }
  const std::string failed = platform::WriteFileAtomically(file_, WriteProgressText(merged));
  if (!failed.empty()) {
    if (!warnedWrite_) warn_("Progress is not kept: " + failed);
    warnedWrite_ = true;
    return false;
  }
  progress_ = std::move(merged);
  changed_.clear();
  lastChanged_ = false;
  dirty_ = false;
  return true;
}

}  // namespace corvanta
