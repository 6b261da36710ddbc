#pragma once

// The student's notes of a course as Markdown, for printing or for a
// teacher: `corvanta-courseware --notes [COURSE]`.
#include <optional>
#include <string>
#include <string_view>

#include "core/catalogue.h"
#include "practice/progress.h"

namespace corvanta::practice {

// Each lesson with notes, in the catalogue's order: its title as a heading,
// then each note's time and text, by time. "" when no lesson has notes.
// Titles and notes are text: any character Markdown would read as markup
// is written escaped.
std::string NotesMarkdown(const LessonTable& lessons, const CourseProgress& progress,
                          std::string_view courseFolder);

// A time in a video as the student reads it: 1:05, 1:02:03.
std::string Clock(double seconds);

// Text for a terminal: the control characters (C0, DEL and C1), which a
// terminal would obey, written as the pictures Unicode has for them (C1 as
// U+FFFD); text that is not UTF-8 likewise.
std::string VisibleText(std::string_view text);

// Text for Markdown: every character that could be markup escaped, and
// every control character visible.
std::string MarkdownText(std::string_view text);

// The course in the working directory, for a command that prints of it:
// its lessons and its real path, or (no catalogue) the reason, for exit
// status 2.
struct CourseHere {
  std::optional<LessonTable> lessons;
  std::string course;
  std::string error;
};
CourseHere CourseInWorkingDirectory();

}  // namespace corvanta::practice
