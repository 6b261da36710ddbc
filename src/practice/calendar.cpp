/*
 * Turns calendar dates into day numbers and back, and reads and writes them as ten-character
 * texts. DaysFromCivil and CivilFromDays are inverses, and DayOfText relies on that: it converts a
 * text to a day and accepts it only if the day is written back as the same text.
 */
#include "practice/calendar.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "platform/local_date.h"

namespace corvanta::practice {
namespace {

// Days since 1970-01-01 of a date, and back (the proleptic Gregorian
// calendar).
Day DaysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last in its year.
  y -= m <= 2;
  // Division truncates toward zero; taking off 399 first makes it round down for negative years.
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
  // Leap days are taken out before dividing by 365. The last term matters on an era's final day
  // alone: 146096 gives year 399, where it would otherwise give 400.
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
  // The loop above has left only digits here, so Whole returns a value each time.
  const auto y = static_cast<int>(*Whole(text.substr(0, 4)));
  const auto m = static_cast<unsigned>(*Whole(text.substr(5, 2)));
  const auto d = static_cast<unsigned>(*Whole(text.substr(8, 2)));
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  // A day past its month's end rolls over: 2026-02-30 becomes 2026-03-02, and the comparison of
  // texts then refuses it.
  const Day day = DaysFromCivil(y, m, d);
  // 2026-02-30 is no day.
  if (DayText(day) != text) return std::nullopt;
  return day;
}

bool IsKeptDay(Day day) {
  static const Day first = DayOfDate(1, 1, 1), last = DayOfDate(9999, 12, 31);
  return day >= first && day <= last;
}

}  // namespace corvanta::practice
