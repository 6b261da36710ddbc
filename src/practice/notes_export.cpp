/*
 * Turns the notes saved for a course into Markdown. ExportNotes takes the course from the working
 * directory, finds its progress file by the hash of its real path, and hands the reading to
 * NotesMarkdown, which matches catalogue rows to saved lessons by LessonKey. A missing catalogue
 * or an unreadable file comes back as a status and a reason.
 */
#include "practice/notes_export.h"

#include <cmath>
#include <cstdio>

#include "core/course_paths.h"
#include "platform/paths.h"

namespace corvanta::practice {

std::string Clock(double seconds) {
  // Rounded down, and a negative time counts as 0: 3723.9 gives 3723, which is 1 hour, 62 % 60 = 2
  // minutes and 3 seconds, so 1:02:03.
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

std::string MarkdownText(std::string_view text) {
  static constexpr std::string_view kMarkup = "\\`*_{}[]<>()#+-.!|~&";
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

NotesExport ExportNotes(const std::string& progressFolder) {
  CourseHere here = CourseInWorkingDirectory();
  if (!here.lessons) return {.status = 2, .out = {}, .error = here.error};
  std::optional<LessonTable>& lessons = here.lessons;
  const std::string& course = here.course;
  // Without a real path or a progress folder no file can be named: the export is empty with status
  // 0, as for a course with no progress file yet.
  if (course.empty() || progressFolder.empty()) return {};
  const std::string file = progressFolder + "/" + ProgressFileName(course);
  // Read only: a file that cannot be read is told, never set aside here.
  if (platform::KindOf(file) == platform::EntryKind::kMissing) return {};
  const ProgressReading reading = ReadProgressFile(file, course);
  // No progress means damaged or written by a newer version; both carry their reason in `damage`.
  if (!reading.progress) {
    return {.status = 1,
            .out = {},
            .error = "the progress file " + file + " is not read: " + reading.damage};
  }
  return {.status = 0, .out = NotesMarkdown(*lessons, *reading.progress, course), .error = {}};
}

}  // namespace corvanta::practice
