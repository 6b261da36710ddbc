/*
 * Builds the practice page by filling the marks of an HTML template. PracticePage works out the
 * course's last 28 days for the summary and the bar chart, then makes a table row for each
 * catalogue lesson that has a log, joining its top speeds with the days of its takes. Text goes
 * through HtmlText on its way into the markup, while Fill itself inserts what it is given
 * unchanged.
 */
#include "practice/practice_page.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/json.h"
#include "practice/log_summary.h"
#include "practice/progress.h"

namespace corvanta::practice {
namespace {

// Replaces each occurrence of the mark {{name}}. The search goes on after the inserted text, so a
// value that contains its own mark is not expanded again, which could otherwise go on without end.
void Fill(std::string& page, std::string_view name, const std::string& html) {
  const std::string mark = "{{" + std::string(name) + "}}";
  for (std::size_t at = page.find(mark); at != std::string::npos;
       at = page.find(mark, at + html.size())) {
    page.replace(at, mark.size(), html);
  }
}
}  // namespace

// Fits element text and attributes in double quotes. The single quote is not escaped, so the
// result must not go into an attribute quoted with it. Bytes of UTF-8 sequences pass through
// unchanged, as the replaced characters are all ASCII.
std::string HtmlText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string PracticePage(const LessonTable& lessons, const CourseLog& log,
                         std::string_view courseFolder, Day today, const TakeDays& takes,
                         std::string_view plan) {
  std::string page = PracticePageTemplate();
  const std::vector<double> days = SecondsPerDay(log, today, kChartDays);
  double month = 0, most = 0;
  for (const double s : days) {
    month += s;
    most = std::max(most, s);
  }
  const int streak = Streak(CourseDays(log), today);
  const std::string summary =
      "Today: " + DurationText(days.back()) + ". The last 28 days: " + DurationText(month) +
      ". Streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days") +
      " in a row with 5 minutes or more.";
  // The course's minutes per day as bars, today's the last.
  const double mostMinutes = std::max(5.0, std::ceil(most / 60));
  // Each day gets 560 / 28 = 20 units: a bar of 16 with 2 free on either side. Another width or
  // number of days should still divide evenly, or the integer division leaves a strip empty at the
  // right.
  constexpr int kWidth = 560, kHeight = 100, kBar = kWidth / kChartDays;
  // The bars stretch to the page view's width (the view is narrow); the
  // axis' amount stands above them as text.
  std::string chart =
      "<p class=\"axis\">" + json::Number(mostMinutes) +
      " min</p><svg class=\"chart\" width=\"100%\" height=\"" + std::to_string(kHeight) +
      "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
      "\" preserveAspectRatio=\"none\" role=\"img\" aria-label=\"" +
      HtmlText("Minutes of practice a day, the last 28 days: " + DurationText(month) +
               " in all, up to " + json::Number(mostMinutes) + " min a day") +
      "\">";
  for (std::size_t i = 0; i < days.size(); ++i) {
    // The axis ends at the busiest day rounded up to whole minutes, but at no less than 5, so
    // there is no division by zero and a few seconds don't fill the chart. If the busiest day has
    // 1500 s, the axis is 25 min and a day of 750 s is 99 * 0.5 = 49.5 tall.
    const double tall = (kHeight - 1) * std::min(1.0, days[i] / (mostMinutes * 60));
    // SVG counts y from the top, so a bar starts at the height less its own: 50.5 for one 49.5
    // tall. The last bar, today's, has its own colour.
    chart += "<rect x=\"" + std::to_string(static_cast<int>(i) * kBar + 2) + "\" y=\"" +
             json::Number(std::round((kHeight - tall) * 10) / 10) + "\" width=\"" +
             std::to_string(kBar - 4) + "\" height=\"" + json::Number(std::round(tall * 10) / 10) +
             "\" fill=\"" + (i + 1 == days.size() ? "#9c4dcc" : "#6a1b9a") + "\"><title>" +
             DayText(today - kChartDays + 1 + static_cast<int>(i)) + ": " + DurationText(days[i]) +
             "</title></rect>";
  }
  chart += "</svg>";

  std::string rows;
  for (std::size_t row = 0; row < lessons.size(); ++row) {
    const LessonEntry lesson = lessons[row];
    const std::string key = LessonKey(lesson.videoPage, courseFolder);
    const auto it = log.lessons.find(key);
    // A lesson without a log gets no row, even if it has takes.
    if (it == log.lessons.end()) continue;
    const LessonSummary s = SummaryOf(it->second, today);
    const auto taken = takes.find(key);
    // Each passage's top speed, and the days of its takes ("takes 2027-01-03,
    // 2027-01-04"), the same day once.
    std::map<Span, std::string> passages;
    for (const auto& [span, spanLog] : s.spans) {
      // A span without a top speed gets no entry here; it is listed only if it has takes.
      if (spanLog.topSpeed > 0) passages[span] = std::to_string(spanLog.topSpeed) + "\u00a0%";
    }
    if (taken != takes.end()) {
      for (const auto& [span, takeDays] : taken->second) {
        // Sorts a copy, as `takes` is const. Sorting has to come first because std::unique drops
        // only equal neighbours.
        std::vector<Day> sorted = takeDays;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        std::string named;
        for (const Day day : sorted) named += (named.empty() ? "" : ", ") + DayText(day);
        // Makes an empty text for a passage that has takes but no top speed; the "; " is then left
        // out. With both, the text reads like "80 %; takes 2027-01-03, 2027-01-04".
        std::string& text = passages[span];
        text += (text.empty() ? "" : "; ") + std::string(sorted.size() == 1 ? "take " : "takes ") +
                named;
      }
    }
    std::string speeds;
    // The map's order puts passages by start, then by end, whether they came from the log or from
    // the takes.
    for (const auto& [span, text] : passages) {
      speeds += "<li>" + HtmlText(SpanText(span)) + ": " + HtmlText(text) + "</li>";
    }
    // The passages' top speeds under the lesson's title: the page view is
    // narrow.
    rows +=
        "<tr><td>" + HtmlText(lesson.title) +
        (speeds.empty() ? std::string()
                        : "<ul title=\"Top speed and takes of each passage\">" + speeds + "</ul>") +
        "</td><td class=\"number\">" + DurationText(s.seconds) + "</td><td class=\"number\">" +
        DurationText(s.lastWeek) + "</td><td class=\"number\">" +
        (s.last ? DayText(*s.last) : std::string("\u2013")) + "</td></tr>";
  }
  const std::string table =
      rows.empty() ? std::string(
                         "<p class=\"none\">No practice is logged yet: a lesson's time "
                         "counts while its video plays.</p>")
                   : "<table><thead><tr><th>Lesson, and the top speed of each passage</th>"
                     "<th>In all</th><th>Last 7 days</th><th>Last practised</th></tr></thead>"
                     "<tbody>" +
                         rows + "</tbody></table>";
  Fill(page, "title", "Your practice");
  Fill(page, "summary", HtmlText(summary));
  Fill(page, "chart", chart);
  Fill(page, "days", HtmlText(DayText(today - kChartDays + 1) + " to " + DayText(today)));
  // `plan` goes in without escaping, so the caller has to pass finished HTML.
  Fill(page, "plan", std::string(plan));
  // The table is filled in last because it carries lesson titles: a title that contains a mark
  // such as {{plan}} stays as typed, since no later Fill searches it.
  Fill(page, "lessons", table);
  return page;
}

}  // namespace corvanta::practice
