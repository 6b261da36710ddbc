/*
 * Turns the raw log into figures: seconds per day, the streak, a lesson's summary and its 28-day
 * chart. Windows of days end at today and include it, and a day's place in a result is its
 * distance from the window's first day. ChartOf draws on the others: the lesson gives the bars and
 * speeds, while the streak comes from the whole course through CourseDays. The results are
 * computed anew on each call and the logs are only read.
 */
#include "practice/log_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "practice/notes_export.h"

namespace corvanta::practice {
namespace {

// A streak counts days of at least this much practice.
constexpr double kStreakSeconds = 5 * 60;

void Add(SpanLog& into, const SpanLog& more) {
  into.passes = std::min(kMostPassesADay, into.passes + more.passes);
  into.topSpeed = std::max(into.topSpeed, more.topSpeed);
}

}  // namespace

std::vector<double> SecondsPerDay(const LessonLog& lesson, Day today, int days) {
  // A negative `days` gives an empty result instead of a huge size.
  std::vector<double> seconds(static_cast<std::size_t>(std::max(0, days)), 0.0);
  for (const auto& [day, kept] : lesson.days) {
    // Index 0 is the oldest day. With today 100 and 28 days the window starts at 73, so day 73
    // lands at 0 and day 100 at 27; days outside it are skipped.
    const int at = day - (today - days + 1);
    if (at >= 0 && at < days) seconds[static_cast<std::size_t>(at)] += kept.seconds;
  }
  return seconds;
}

std::vector<double> SecondsPerDay(const CourseLog& log, Day today, int days) {
  std::vector<double> seconds(static_cast<std::size_t>(std::max(0, days)), 0.0);
  for (const auto& [key, lesson] : log.lessons) {
    const std::vector<double> its = SecondsPerDay(lesson, today, days);
    // Both vectors were sized from the same `days`, so the index fits each.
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
  // Today counts only once it has reached 300 s. With 200 s today and 400 s yesterday the count
  // starts at yesterday and gives at least 1; if yesterday is short too, it gives 0.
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
    // With today 100 this takes in days 94 to 100.
    if (day > today - 7 && day <= today) summary.lastWeek += kept.seconds;
    // The map runs in ascending order, so the last day that qualifies stays. It also replaces the
    // older entry's last day, which relies on the kept days being later than the summed-up ones.
    if (kept.seconds > 0 || !kept.spans.empty()) summary.last = day;
    for (const auto& [span, log] : kept.spans) Add(summary.spans[span], log);
  }
  return summary;
}

Chart ChartOf(const LessonLog& lesson, const CourseLog& course, Day today,
              const std::map<Span, std::vector<Day>>& takes) {
  Chart chart;
  const Day first = today - kChartDays + 1;
  for (Day day = first; day <= today; ++day) chart.days.push_back(DayText(day));
  chart.seconds = SecondsPerDay(lesson, today, kChartDays);
  // kChartDays is 28, so the vector has a last element, and that one is today's.
  chart.today = chart.seconds.back();
  chart.streak = Streak(CourseDays(course), today);
  std::map<Span, std::vector<std::optional<int>>> tops;
  for (const auto& [day, kept] : lesson.days) {
    if (day < first || day > today) continue;
    for (const auto& [span, log] : kept.spans) {
      auto& line = tops[span];
      // The first visit makes 28 empty places; later visits change nothing. Days without a top
      // speed stay empty, as gaps in the line.
      line.resize(kChartDays);
      if (log.topSpeed > 0) line[static_cast<std::size_t>(day - first)] = log.topSpeed;
    }
  }
  double month = 0;
  for (const double s : chart.seconds) month += s;
  std::string summary = "Practice of this lesson in the last 28 days: " + DurationText(month) +
                        "; today: " + DurationText(chart.today) +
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
    // Moves the line away, so the scan for `top` and `last` has to come before it.
    chart.spans.push_back({SpanText(span), std::move(line)});
    if (top) {
      // The latest speed is named only where it differs from the best: speeds of 90 and then 80
      // read "90 %, lately 80 %".
      summary += "; top speed of " + SpanText(span) + ": " + std::to_string(*top) + " %" +
                 (last != top ? ", lately " + std::to_string(*last) + " %" : std::string());
    }
  }
  chart.takes.assign(kChartDays, false);
  int takeDays = 0;
  for (const auto& [span, days] : takes) {
    for (const Day day : days) {
      if (day < first || day > today) continue;
      const auto at = static_cast<std::size_t>(day - first);
      // Several takes on one day, of the same span or of others, count as one day.
      if (!chart.takes[at]) ++takeDays;
      chart.takes[at] = true;
    }
  }
  if (takeDays > 0) {
    summary +=
        "; takes recorded on " + std::to_string(takeDays) + (takeDays == 1 ? " day" : " days");
  }
  chart.summary = summary + ".";
  return chart;
}

// "1 h 05 min", "12 min", "40 s".
std::string DurationText(double seconds) {
  // Rounds to whole seconds before choosing the unit, so 59.6 reads "1 min" and not "60 s".
  // Minutes are then cut off, not rounded: 119 s is also "1 min".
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

}  // namespace corvanta::practice
