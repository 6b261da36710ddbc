/*
 * Reads a progress file of versions 1 to 4 into a CourseProgress, or gives the reason it cannot,
 * keeping nothing of a damaged file. ReadProgressFile fetches the bytes and compares the course's
 * path; ReadProgressText checks the frame first (final line break, header, version, end line) and
 * then goes through the lines between, handing lessons and notes to ReadLesson and ReadNote. The
 * header's version decides how many fields a lesson has and whether notes are known. UnescapeField
 * and FieldsOf serve the practice log's reader too.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/files.h"
#include "store/old_files.h"

namespace corvanta::store {
namespace {

// Version 2 added each lesson's pause, zoom and its centre, and sections;
// version 3 a section's name (a chapter saved as a section) and the
// student's notes, a line each after their lesson's; version 4 the
// count-in (on or off, its tempo, its beats).
constexpr std::string_view kHeaderStart = "Corvanta Courseware progress ";
// The highest version read here; a greater number in the header is told as newer, which keeps the
// file from being set aside.
constexpr int kVersion = 4;
constexpr std::string_view kEnd = "end";
// No course's progress came near this; a larger file is no progress file.
constexpr std::size_t kMaxProgressBytes = 64u << 20;
using practice::kLongestVideoSeconds;

}  // namespace

// Turns each %XX back into its byte: in "a%20b" the 20 is hexadecimal for a blank, giving "a b". A
// '%' without two hexadecimal digits after it makes the whole field unreadable.
std::optional<std::string> UnescapeField(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    unsigned value = 0;
    // Both digits must lie inside the text before from_chars is given their range: "%4" has size
    // 2, and 0 + 2 >= 2 refuses it.
    if (i + 2 >= text.size()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

namespace {

// Serves times, the zoom and the centre alike, so its upper limit is only the widest one; the
// callers narrow it. Negative values, "inf" and "nan" give nothing.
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

// Each blank parts two fields, so two in a row leave an empty field between them, and an empty
// line is one empty field. The views point into the caller's text, which must outlive them.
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
    // After the last section, at becomes size + 1 and the loop ends. A comma at the very end
    // leaves at equal to size, so one more round finds an empty section and refuses the list.
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string_view one = text.substr(at, comma - at);
    const std::size_t first = one.find(':');
    const std::size_t second = first == std::string_view::npos ? first : one.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    // "3:30.5:40:Solo" is section 3 from 30.5 to 40, named Solo. Before version 3 no third colon
    // is looked for, so the end would be "40:Solo", which ReadNumber refuses.
    const std::size_t third = version >= 3 ? one.find(':', second + 1) : std::string_view::npos;
    const auto number = ReadWhole(one.substr(0, first));
    const auto start = ReadNumber(one.substr(first + 1, second - first - 1));
    const auto end = ReadNumber(one.substr(second + 1, third - second - 1));
    const auto name = third == std::string_view::npos ? std::optional<std::string>(std::string())
                                                      : UnescapeField(one.substr(third + 1));
    // Numbers must rise, which also rules out one told twice: 1 then 3 passes, 3 then 3 does not.
    // A name must be one that SectionName leaves as it is, and a third colon with nothing after it
    // is refused.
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

std::optional<std::pair<std::string, LessonProgress>> ReadLesson(
    const std::vector<std::string_view>& f, int version) {
  // The exact count comes first, since every index below relies on it.
  if (f.size() != (version == 1 ? 9u : version <= 3 ? 14u : 17u)) return std::nullopt;
  auto key = UnescapeField(f[1]);
  const auto position = ReadNumber(f[2]);
  // "-" for a length not known yet; a known one is more than nothing.
  const auto duration = f[3] == "-" ? std::optional<double>(-1) : ReadNumber(f[3]);
  const auto watched = ReadFlag(f[4]);
  const auto speed = ReadWhole(f[5]);
  const auto mirrored = ReadFlag(f[8]);
  // A speed is good when ClampSpeed leaves it unchanged; one it would alter makes the line damaged
  // rather than being quietly corrected. Pause, zoom, centre and beats are held to their rules in
  // the same way.
  if (!key || key->empty() || !position || !duration || !watched || !mirrored || !speed ||
      *speed != practice::ClampSpeed(*speed) || *duration == 0) {
    return std::nullopt;
  }
  LessonProgress lesson{
      .position = *position, .watched = *watched, .speed = *speed, .mirrored = *mirrored};
  // The -1 that stands for "-" is not stored, so the lesson keeps its default duration. ReadNumber
  // gives no negative value, so the two cannot be confused.
  if (*duration > 0) lesson.duration = *duration;
  // Either both ends are "-" or both are numbers: with one "-" alone, ReadNumber refuses it and
  // the line is damaged.
  if (f[6] != "-" || f[7] != "-") {
    const auto start = ReadNumber(f[6]);
    const auto end = ReadNumber(f[7]);
    if (!start || !end || !(*start < *end)) return std::nullopt;
    lesson.loop = {.start = *start, .end = *end};
  }
  // A version 1 line ends here, and the later fields keep the defaults of LessonProgress.
  if (version == 1) return std::pair{std::move(*key), lesson};
  const auto pause = ReadWhole(f[9]);
  const auto zoom = ReadNumber(f[10]);
  const auto x = ReadNumber(f[11]);
  const auto y = ReadNumber(f[12]);
  const std::optional<practice::PicturePoint> centre =
      x && y ? std::optional(practice::PicturePoint{.x = *x, .y = *y}) : std::nullopt;
  const auto sections = ReadSections(f[13], version);
  // The order matters: zoom and centre are known to be there before ClampCentre is given them, as
  // the centres allowed depend on the zoom.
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
  // Kept apart from tempo, because "-" and an unreadable number both leave tempo empty, and only
  // the second is damage.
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
  // The caller has made sure that f has three fields.
  const auto time = ReadNumber(f[1]);
  const auto text = UnescapeField(f[2]);
  // The text is checked once unescaped, and its length is counted in characters, so an escaped
  // blank counts as one and not as three.
  if (!time || !text || text->empty() || practice::NoteText(*text) != *text ||
      practice::CharactersIn(*text) > practice::kLongestNote) {
    return std::nullopt;
  }
  return practice::Note{.time = *time, .text = *text};
}

}  // namespace

ProgressReading ReadProgressText(std::string_view text) {
  // An empty text fails here as well, so lines has a first and a last element below, and each find
  // meets a line break.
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
  // Checked before the lines between are read, so a file that broke off is told as cut short and
  // not as a bad line.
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
      // insert adds nothing when the key is there already, so a lesson told twice makes the file
      // damaged instead of one line winning.
      if (!added) return {.damage = where + " is no lesson's progress"};
      // Set anew at each insertion, so the pointer is not used after a later one.
      notesOf = &at->second.notes;
    } else if (f[0] == "note" && *version >= 3) {
      // A note belongs to the lesson whose line it follows.
      std::optional<practice::Note> note = f.size() == 3 ? ReadNote(f) : std::nullopt;
      // Refuses a note before the first lesson, one past kMostNotes, and one earlier than the note
      // before it; two notes at the same time are allowed.
      if (!note || notesOf == nullptr || notesOf->size() >= practice::kMostNotes ||
          (!notesOf->empty() && notesOf->back().time > note->time)) {
        return {.damage = where + " is no note of a lesson"};
      }
      notesOf->push_back(std::move(*note));
    } else {
      return {.damage = where + " is not understood"};
    }
  }
  // Reached without a course when the header is followed directly by the end line, as the loop
  // then has no line to read.
  if (progress.course.empty()) return {.damage = "it names no course"};
  return {.progress = std::move(progress)};
}

ProgressReading ReadProgressFile(const std::string& file, std::string_view courseRealPath) {
  const platform::FileContents contents = platform::ReadRegularFile(file, kMaxProgressBytes);
  if (contents.status != platform::FileContents::Status::kRead) {
    return {.damage = "it cannot be read as a file"};
  }
  ProgressReading reading = ReadProgressText(contents.bytes);
  // A newer file has no progress, so it skips this test and goes back still marked as newer.
  if (reading.progress && reading.progress->course != courseRealPath) {
    return {.damage = "it belongs to another course"};
  }
  return reading;
}

std::string OldProgressFileName(std::string_view courseRealPath) {
  return CourseFileStem(courseRealPath) + ".progress";
}

}  // namespace corvanta::store
