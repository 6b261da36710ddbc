/*
 * Breaks a moment into its local calendar day, or 1 January 1970 when localtime_s fails.
 */
#include "platform/local_date.h"

namespace corvanta::platform {

LocalDate LocalDateOf(std::time_t when) {
  std::tm local{};
  if (localtime_s(&local, &when) != 0) return {};
  // tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
          static_cast<unsigned>(local.tm_mday)};
}

}  // namespace corvanta::platform
