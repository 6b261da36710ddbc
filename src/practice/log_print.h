#pragma once

#include <string>
#include <string_view>

#include "core/catalogue.h"
#include "practice/log.h"

namespace corvanta::practice {

// The log as `corvanta-courseware --log` prints it: a line per lesson of
// the catalogue (title, total, the last 7 days, the day practised last, the
// top speed of each span), then the streak; and as --log --json prints it.
std::string LogTable(const LessonTable& lessons, const CourseLog& log,
                     std::string_view courseFolder, Day today);
std::string LogJson(const LessonTable& lessons, const CourseLog& log, std::string_view courseFolder,
                    Day today);

}  // namespace corvanta::practice
