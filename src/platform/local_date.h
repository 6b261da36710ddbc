#pragma once

// The date as the student lives it: the local calendar day of a moment, by
// the system's own time zone rules.
#include <ctime>

namespace corvanta::platform {

struct LocalDate {
  int year = 1970;
  unsigned month = 1;  // 1 to 12
  unsigned day = 1;    // 1 to 31
};
LocalDate LocalDateOf(std::time_t when);

}  // namespace corvanta::platform
