/*
 * Prints a course's log as readable text or as JSON. Both printers walk the catalogue and look up
 * each row's lesson by its key, so the output follows the catalogue's order and a logged lesson
 * without a row is left out. The streak is still worked out from the whole log, such lessons
 * included.
 */
#include "practice/log_print.h"

#include <cmath>

#include "core/json.h"
#include "practice/log_summary.h"
#include "practice/notes_export.h"
#include "practice/progress.h"

namespace corvanta::practice {

std::string LogTable(const LessonTable& lessons, const CourseLog& log,
                     std::string_view courseFolder, Day today) {
  std::string out;
  for (std::size_t row = 0; row < lessons.size(); ++row) {
    const LessonEntry lesson = lessons[row];
    const auto it = log.lessons.find(LessonKey(lesson.videoPage, courseFolder));
    if (it == log.lessons.end()) continue;
    const LessonSummary s = SummaryOf(it->second, today);
    // VisibleText keeps control characters in a title from reaching the terminal.
    out += VisibleText(lesson.title) + "\n  " + DurationText(s.seconds) + " in all, " +
           DurationText(s.lastWeek) + " in the last 7 days, last on " +
           (s.last ? DayText(*s.last) : std::string("-")) + "\n";
    for (const auto& [span, spanLog] : s.spans) {
      out += "  " + SpanText(span) + ": " + std::to_string(spanLog.passes) +
             (spanLog.passes == 1 ? " pass" : " passes") +
             (spanLog.topSpeed > 0 ? ", top speed " + std::to_string(spanLog.topSpeed) + " %"
                                   : std::string()) +
             "\n";
    }
  }
  // No row had a logged lesson: the result is empty, without a streak line, even if the log holds
  // other lessons.
  if (out.empty()) return out;
  const int streak = Streak(CourseDays(log), today);
  out += "Streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days") + "\n";
  return out;
}

std::string LogJson(const LessonTable& lessons, const CourseLog& log, std::string_view courseFolder,
                    Day today) {
  std::vector<std::string> rows;
  for (std::size_t row = 0; row < lessons.size(); ++row) {
    const LessonEntry lesson = lessons[row];
    const std::string key = LessonKey(lesson.videoPage, courseFolder);
    const auto it = log.lessons.find(key);
    if (it == log.lessons.end()) continue;
    const LessonSummary s = SummaryOf(it->second, today);
    std::vector<std::string> spans;
    for (const auto& [span, spanLog] : s.spans) {
      json::Object o;
      o.Add("start", json::Number(span.startMs / 1000.0));
      o.Add("end", json::Number(span.endMs / 1000.0));
      o.Add("passes", json::Number(spanLog.passes));
      // A top speed of 0 means that none is known; null keeps a reader from taking it for a speed.
      o.Add("topSpeed", spanLog.topSpeed > 0 ? json::Number(spanLog.topSpeed) : "null");
      spans.push_back(o.Text());
    }
    json::Object o;
    o.Add("row", json::Number(static_cast<double>(row)));
    o.Add("title", json::Quote(lesson.title));
    o.Add("lesson", json::Quote(key));
    // Rounded to tenths: 12.34 becomes 123.4, then 123, then 12.3.
    o.Add("seconds", json::Number(std::round(s.seconds * 10) / 10));
    o.Add("lastSevenDays", json::Number(std::round(s.lastWeek * 10) / 10));
    o.Add("lastDay", s.last ? json::Quote(DayText(*s.last)) : "null");
    // The elements are JSON text already, so the function hands them on unchanged; quoting them
    // would turn objects into strings.
    o.Add("spans", json::ArrayOf(spans, [](const std::string& span) { return span; }));
    rows.push_back(o.Text());
  }
  // Unlike LogTable, this gives a whole object even when no lesson matched, with `lessons` empty.
  json::Object out;
  out.Add("today", json::Quote(DayText(today)));
  out.Add("streak", json::Number(Streak(CourseDays(log), today)));
  out.Add("lessons", json::ArrayOf(rows, [](const std::string& lesson) { return lesson; }));
  return out.Text() + "\n";
}

}  // namespace corvanta::practice
