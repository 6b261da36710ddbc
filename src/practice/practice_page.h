#pragma once

#include <string>
#include <string_view>

#include "core/catalogue.h"
#include "practice/log.h"
#include "practice/log_summary.h"

namespace corvanta::practice {

// The course's practice page (Ctrl+L in the main window), made from the
// template the program carries: the minutes of each of the last 28 days
// for the whole course, the streak, and for each lesson practised its
// time in all, in the last 7 days, the day practised last and each
// passage's top speed, with the days of the student's takes of it. Every
// text of the catalogue's is written as text.
const char* PracticePageTemplate();
// `plan` is the plan for today's part, written as HTML (plan/print.h): the
// page opens with it.
std::string PracticePage(const LessonTable& lessons, const CourseLog& log,
                         std::string_view courseFolder, Day today, const TakeDays& takes = {},
                         std::string_view plan = {});

// `text` as HTML text, in an element or an attribute's quotes.
std::string HtmlText(std::string_view text);

}  // namespace corvanta::practice
