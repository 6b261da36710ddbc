#pragma once

// Days as the student lives them: the days since 1970-01-01, in local time,
// by the proleptic Gregorian calendar.
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::practice {

// A day as the student lives it: the days since 1970-01-01, in local time.
using Day = int;
// "2026-12-18", and back (none for any other text, or a day past 9999).
std::string DayText(Day day);
std::optional<Day> DayOfText(std::string_view text);
// The day of a date; today's, by the system's clock and time zone.
Day DayOfDate(int year, unsigned month, unsigned day);
Day Today();

// The days kept: those of the years 1 to 9999 (a clock set past them logs
// nothing).
bool IsKeptDay(Day day);

}  // namespace corvanta::practice
