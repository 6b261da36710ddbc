#include "practice/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include "core/json.h"
#include "platform/files.h"
#include "platform/local_date.h"
#include "platform/paths.h"
#include "practice/notes_export.h"
#include "practice/progress.h"

namespace corvanta::practice {
namespace {

// A streak counts days of at least this much practice.
constexpr double kStreakSeconds = 5 * 60;

// Days since 1970-01-01 of a date, and back (the proleptic Gregorian
// calendar).
Day DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int>(doe) - 719468;
}

void CivilFromDays(Day z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

std::optional<long long> Whole(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void Add(SpanLog& into, const SpanLog& more) {
  into.passes = std::min(kMostPassesADay, into.passes + more.passes);
  into.topSpeed = std::max(into.topSpeed, more.topSpeed);
}

void Add(DayLog& into, const DayLog& more) {
  into.seconds = std::min(kMostSecondsADay, into.seconds + more.seconds);
  for (const auto& [span, log] : more.spans) Add(into.spans[span], log);
}

void Add(std::optional<OlderLog>& into, const OlderLog& more) {
  if (!into) {
    into = more;
    return;
  }
  into->first = std::min(into->first, more.first);
  into->last = std::max(into->last, more.last);
  into->days += more.days;
  into->seconds += more.seconds;
}

// "1 h 05 min", "12 min", "40 s".
std::string Duration(double seconds) {
  const auto whole = static_cast<long long>(std::llround(seconds));
  char text[48];
  if (whole < 60) {
    std::snprintf(text, sizeof text, "%lld s", whole);
  } else if (whole < 3600) {
    std::snprintf(text, sizeof text, "%lld min", whole / 60);
  } else {
    std::snprintf(text, sizeof text, "%lld h %02lld min", whole / 3600, whole / 60 % 60);
  }
  return text;
}

std::string SpanText(const Span& span) {
  return Clock(span.startMs / 1000.0) + "\u2013" + Clock(span.endMs / 1000.0);
}

}  // namespace

std::string DayText(Day day) {
  int y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(day, y, m, d);
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", y, m, d);
  return text;
}

Day DayOfDate(int year, unsigned month, unsigned day) { return DaysFromCivil(year, month, day); }

Day Today() {
  const platform::LocalDate date = platform::LocalDateOf(std::time(nullptr));
  return DayOfDate(date.year, date.month, date.day);
}

std::optional<Day> DayOfText(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const auto y = static_cast<int>(*Whole(text.substr(0, 4)));
  const auto m = static_cast<unsigned>(*Whole(text.substr(5, 2)));
  const auto d = static_cast<unsigned>(*Whole(text.substr(8, 2)));
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const Day day = DaysFromCivil(y, m, d);
  // 2026-02-30 is no day.
  if (DayText(day) != text) return std::nullopt;
  return day;
}

bool IsKeptDay(Day day) {
  static const Day first = DayOfDate(1, 1, 1), last = DayOfDate(9999, 12, 31);
  return day >= first && day <= last;
}

void AddTime(CourseLog& log, const std::string& lesson, Day day, double seconds) {
  if (lesson.empty() || !(seconds > 0) || !IsKeptDay(day)) return;
  seconds = std::min(seconds, kMostSecondsADay);
  DayLog& kept = log.lessons[lesson].days[day];
  kept.seconds = std::min(kMostSecondsADay, kept.seconds + seconds);
}

void AddPass(CourseLog& log, const std::string& lesson, Day day, Span span, int speed) {
  if (lesson.empty() || span.endMs <= span.startMs || span.startMs < 0 || !IsKeptDay(day) ||
      span.endMs > static_cast<long long>(kLongestVideoSeconds * 1000)) {
    return;
  }
  speed = std::clamp(speed, 0, kFastest);
  SpanLog& kept = log.lessons[lesson].days[day].spans[span];
  kept.passes = std::min(kMostPassesADay, kept.passes + 1);
  kept.topSpeed = std::max(kept.topSpeed, speed);
}

CourseLog MergedLogs(const CourseLog& a, const CourseLog& b) {
  CourseLog merged = a;
  if (merged.course.empty()) merged.course = b.course;
  for (const auto& [key, lesson] : b.lessons) {
    LessonLog& into = merged.lessons[key];
    for (const auto& [day, log] : lesson.days) Add(into.days[day], log);
    if (lesson.older) Add(into.older, *lesson.older);
  }
  return merged;
}

void PracticeCounter::Count(Moment now) {
  if (since_ && playing_ && !minimised_) {
    const Moment end = std::min(now, lastReport_ + kLongestSilence);
    if (end > *since_) counted_ += std::chrono::duration<double>(end - *since_).count();
  }
  since_ = now;
}

void PracticeCounter::Playing(bool playing, Moment now) {
  Count(now);
  playing_ = playing;
  lastReport_ = now;
}

void PracticeCounter::Minimised(bool minimised, Moment now) {
  Count(now);
  minimised_ = minimised;
}

double PracticeCounter::Take(Moment now) {
  Count(now);
  return std::exchange(counted_, 0.0);
}

std::vector<double> SecondsPerDay(const LessonLog& lesson, Day today, int days) {
  std::vector<double> seconds(static_cast<std::size_t>(std::max(0, days)), 0.0);
  for (const auto& [day, kept] : lesson.days) {
    const int at = day - (today - days + 1);
    if (at >= 0 && at < days) seconds[static_cast<std::size_t>(at)] += kept.seconds;
  }
  return seconds;
}

std::vector<double> SecondsPerDay(const CourseLog& log, Day today, int days) {
  std::vector<double> seconds(static_cast<std::size_t>(std::max(0, days)), 0.0);
  for (const auto& [key, lesson] : log.lessons) {
    const std::vector<double> its = SecondsPerDay(lesson, today, days);
    for (std::size_t i = 0; i < seconds.size(); ++i) seconds[i] += its[i];
  }
  return seconds;
}

std::map<Day, double> CourseDays(const CourseLog& log) {
  std::map<Day, double> days;
  for (const auto& [key, lesson] : log.lessons) {
    for (const auto& [day, kept] : lesson.days) days[day] += kept.seconds;
  }
  return days;
}

int Streak(const std::map<Day, double>& secondsByDay, Day today) {
  const auto enough = [&](Day day) {
    const auto it = secondsByDay.find(day);
    return it != secondsByDay.end() && it->second >= kStreakSeconds;
  };
  int streak = 0;
  Day day = enough(today) ? today : today - 1;
  while (enough(day)) {
    ++streak;
    --day;
  }
  return streak;
}

LessonSummary SummaryOf(const LessonLog& lesson, Day today) {
  LessonSummary summary;
  if (lesson.older) {
    summary.seconds = lesson.older->seconds;
    summary.last = lesson.older->last;
  }
  for (const auto& [day, kept] : lesson.days) {
    summary.seconds += kept.seconds;
    if (day > today - 7 && day <= today) summary.lastWeek += kept.seconds;
    if (kept.seconds > 0 || !kept.spans.empty()) summary.last = day;
    for (const auto& [span, log] : kept.spans) Add(summary.spans[span], log);
  }
  return summary;
}

Chart ChartOf(const LessonLog& lesson, const CourseLog& course, Day today) {
  Chart chart;
  const Day first = today - kChartDays + 1;
  for (Day day = first; day <= today; ++day) chart.days.push_back(DayText(day));
  chart.seconds = SecondsPerDay(lesson, today, kChartDays);
  chart.today = chart.seconds.back();
  chart.streak = Streak(CourseDays(course), today);
  std::map<Span, std::vector<std::optional<int>>> tops;
  for (const auto& [day, kept] : lesson.days) {
    if (day < first || day > today) continue;
    for (const auto& [span, log] : kept.spans) {
      auto& line = tops[span];
      line.resize(kChartDays);
      if (log.topSpeed > 0) line[static_cast<std::size_t>(day - first)] = log.topSpeed;
    }
  }
  double month = 0;
  for (const double s : chart.seconds) month += s;
  std::string summary = "Practice of this lesson in the last 28 days: " + Duration(month) +
                        "; today: " + Duration(chart.today) +
                        "; streak: " + std::to_string(chart.streak) +
                        (chart.streak == 1 ? " day" : " days");
  for (auto& [span, line] : tops) {
    std::optional<int> top, last;
    for (const std::optional<int>& t : line) {
      if (t) {
        top = std::max(top.value_or(0), *t);
        last = t;
      }
    }
    chart.spans.push_back({SpanText(span), std::move(line)});
    if (top) {
      summary += "; top speed of " + SpanText(span) + ": " + std::to_string(*top) + " %" +
                 (last != top ? ", lately " + std::to_string(*last) + " %" : std::string());
    }
  }
  chart.summary = summary + ".";
  return chart;
}

std::string LogTable(const LessonTable& lessons, const CourseLog& log,
                     std::string_view courseFolder, Day today) {
  std::string out;
  for (std::size_t row = 0; row < lessons.size(); ++row) {
    const LessonEntry lesson = lessons[row];
    const auto it = log.lessons.find(LessonKey(lesson.videoPage, courseFolder));
    if (it == log.lessons.end()) continue;
    const LessonSummary s = SummaryOf(it->second, today);
    out += VisibleText(lesson.title) + "\n  " + Duration(s.seconds) + " in all, " +
           Duration(s.lastWeek) + " in the last 7 days, last on " +
           (s.last ? DayText(*s.last) : std::string("-")) + "\n";
    for (const auto& [span, spanLog] : s.spans) {
      out += "  " + SpanText(span) + ": " + std::to_string(spanLog.passes) +
             (spanLog.passes == 1 ? " pass" : " passes") +
             (spanLog.topSpeed > 0 ? ", top speed " + std::to_string(spanLog.topSpeed) + " %"
                                   : std::string()) +
             "\n";
    }
  }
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
      o.Add("topSpeed", spanLog.topSpeed > 0 ? json::Number(spanLog.topSpeed) : "null");
      spans.push_back(o.Text());
    }
    json::Object o;
    o.Add("row", json::Number(static_cast<double>(row)));
    o.Add("title", json::Quote(lesson.title));
    o.Add("lesson", json::Quote(key));
    o.Add("seconds", json::Number(std::round(s.seconds * 10) / 10));
    o.Add("lastSevenDays", json::Number(std::round(s.lastWeek * 10) / 10));
    o.Add("lastDay", s.last ? json::Quote(DayText(*s.last)) : "null");
    o.Add("spans", json::ArrayOf(spans, [](const std::string& span) { return span; }));
    rows.push_back(o.Text());
  }
  json::Object out;
  out.Add("today", json::Quote(DayText(today)));
  out.Add("streak", json::Number(Streak(CourseDays(log), today)));
  out.Add("lessons", json::ArrayOf(rows, [](const std::string& lesson) { return lesson; }));
  return out.Text() + "\n";
}

namespace {

std::string Html(std::string_view text) {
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

void Fill(std::string& page, std::string_view name, const std::string& html) {
  const std::string mark = "{{" + std::string(name) + "}}";
  for (std::size_t at = page.find(mark); at != std::string::npos;
       at = page.find(mark, at + html.size())) {
    page.replace(at, mark.size(), html);
  }
}

}  // namespace

std::string PracticePage(const LessonTable& lessons, const CourseLog& log,
                         std::string_view courseFolder, Day today) {
  std::string page = PracticePageTemplate();
  const std::vector<double> days = SecondsPerDay(log, today, kChartDays);
  double month = 0, most = 0;
  for (const double s : days) {
    month += s;
    most = std::max(most, s);
  }
  const int streak = Streak(CourseDays(log), today);
  const std::string summary =
      "Today: " + Duration(days.back()) + ". The last 28 days: " + Duration(month) +
      ". Streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days") +
      " in a row with 5 minutes or more.";
  // The course's minutes per day as bars, today's the last.
  const double mostMinutes = std::max(5.0, std::ceil(most / 60));
  constexpr int kWidth = 560, kHeight = 100, kBar = kWidth / kChartDays;
  // The bars stretch to the page view's width (the view is narrow); the
  // axis' amount stands above them as text.
  std::string chart = "<p class=\"axis\">" + json::Number(mostMinutes) +
                      " min</p><svg class=\"chart\" width=\"100%\" height=\"" +
                      std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
                      std::to_string(kHeight) +
                      "\" preserveAspectRatio=\"none\" role=\"img\" aria-label=\"" +
                      Html("Minutes of practice a day, the last 28 days: " + Duration(month) +
                           " in all, up to " + json::Number(mostMinutes) + " min a day") +
                      "\">";
  for (std::size_t i = 0; i < days.size(); ++i) {
    const double tall = (kHeight - 1) * std::min(1.0, days[i] / (mostMinutes * 60));
    chart += "<rect x=\"" + std::to_string(static_cast<int>(i) * kBar + 2) + "\" y=\"" +
             json::Number(std::round((kHeight - tall) * 10) / 10) + "\" width=\"" +
             std::to_string(kBar - 4) + "\" height=\"" + json::Number(std::round(tall * 10) / 10) +
             "\" fill=\"" + (i + 1 == days.size() ? "#9c4dcc" : "#6a1b9a") + "\"><title>" +
             DayText(today - kChartDays + 1 + static_cast<int>(i)) + ": " + Duration(days[i]) +
             "</title></rect>";
  }
  chart += "</svg>";

  std::string rows;
  for (std::size_t row = 0; row < lessons.size(); ++row) {
    const LessonEntry lesson = lessons[row];
    const auto it = log.lessons.find(LessonKey(lesson.videoPage, courseFolder));
    if (it == log.lessons.end()) continue;
    const LessonSummary s = SummaryOf(it->second, today);
    std::string speeds;
    for (const auto& [span, spanLog] : s.spans) {
      if (spanLog.topSpeed == 0) continue;
      speeds +=
          "<li>" + Html(SpanText(span)) + ": " + std::to_string(spanLog.topSpeed) + "\u00a0%</li>";
    }
    // The passages' top speeds under the lesson's title: the page view is
    // narrow.
    rows += "<tr><td>" + Html(lesson.title) +
            (speeds.empty() ? std::string()
                            : "<ul title=\"Top speed of each passage\">" + speeds + "</ul>") +
            "</td><td class=\"number\">" + Duration(s.seconds) + "</td><td class=\"number\">" +
            Duration(s.lastWeek) + "</td><td class=\"number\">" +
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
  Fill(page, "summary", Html(summary));
  Fill(page, "chart", chart);
  Fill(page, "days", Html(DayText(today - kChartDays + 1) + " to " + DayText(today)));
  Fill(page, "lessons", table);
  return page;
}

std::chrono::milliseconds WriteDelay(std::chrono::microseconds lastWrite) {
  const auto spread = std::chrono::duration_cast<std::chrono::milliseconds>(lastWrite * 200);
  return std::clamp(spread, kWriteEvery, kLongestWriteDelay);
}

}  // namespace corvanta::practice
