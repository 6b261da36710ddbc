/*
 * Writes a course's notes as Markdown and holds the text helpers for it. NotesMarkdown passes
 * titles and notes through MarkdownText, which first makes control characters visible with
 * VisibleText and then escapes markup. Clock gives the times.
 */
#include "practice/notes_export.h"

#include <cmath>
#include <cstdio>

#include "core/course_paths.h"
#include "platform/paths.h"
#include "wincompat/text.h"

namespace corvanta::practice {

std::string Clock(double seconds) {
  // Rounds down, so 65.9 reads 1:05; negative times and NaN become 0:00.
  const auto whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

std::string VisibleText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20) {
      // U+2400 and on: SYMBOL FOR NULL, ... SYMBOL FOR UNIT SEPARATOR.
      out += "\xE2\x90";
      // The code point is U+2400 plus c, and c below 0x20 fits in the last byte: ESC, 0x1B, gives
      // 0x9B, which is U+241B.
      out += static_cast<char>(0x80 + c);
    } else if (c == 0x7f) {
      out += "\xE2\x90\xA1";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      const std::size_t length = wincompat::Utf8SequenceAt(text, i);
      // The bytes C2 80 to C2 9F encode the C1 controls. Such a pair becomes one replacement
      // character, hence the extra step over its second byte; for a length of 0 only the current
      // byte is replaced.
      if (length == 0 ||
          (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
        out += "\xEF\xBF\xBD";
        if (length == 2) ++i;
      } else {
        out.append(text.substr(i, length));
        // One less than the length, as the loop adds the last step itself.
        i += length - 1;
      }
    }
  }
  return out;
}

std::string MarkdownText(std::string_view raw) {
  static constexpr std::string_view kMarkup = "\\`*_{}[]<>()#+-.!|~&";
  // Line breaks become pictures here, so a note of several lines stays within its one list item.
  const std::string text = VisibleText(raw);
  std::string out;
  for (const char c : text) {
    if (kMarkup.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string NotesMarkdown(const LessonTable& lessons, const CourseProgress& progress,
                          std::string_view courseFolder) {
  std::string out;
  for (std::size_t row = 0; row < lessons.size(); ++row) {
    const LessonEntry lesson = lessons[row];
    const auto it = progress.lessons.find(LessonKey(lesson.videoPage, courseFolder));
    if (it == progress.lessons.end() || it->second.notes.empty()) continue;
    // A blank line parts the lessons, with none before the first.
    if (!out.empty()) out += "\n";
    out += "## " + MarkdownText(lesson.title) + "\n\n";
    for (const Note& note : it->second.notes) {
      out += "- **" + Clock(note.time) + "** " + MarkdownText(note.text) + "\n";
    }
  }
  return out;
}

CourseHere CourseInWorkingDirectory() {
  CourseHere here{.lessons = LoadCatalogue(), .course = platform::RealPath("."), .error = {}};
  if (!here.lessons) {
    here.error = "there is no course here: no catalogue (data/lessons.ini) in " + here.course;
  }
  return here;
}

}  // namespace corvanta::practice
