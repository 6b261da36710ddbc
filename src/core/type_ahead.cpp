#include "core/type_ahead.h"

#include <algorithm>

#include "platform/fold.h"

namespace corvanta {
namespace {

// Whether `text` is one character (of one or more bytes) said again and
// again: "ooo".
bool OneCharacterRepeated(std::string_view text, std::string_view one) {
  if (one.empty() || text.size() % one.size() != 0) return false;
  for (std::size_t at = 0; at < text.size(); at += one.size()) {
    if (text.substr(at, one.size()) != one) return false;
  }
  return true;
}

}  // namespace

std::optional<std::size_t> TypeAhead::Type(std::span<const std::string_view> titles, int current,
                                           std::string_view typed, Clock::time_point now) {
  // After a start that found nothing (a stray key), a key starts again.
  if (!last_ || now - *last_ > kPause || lost_) typed_.clear();
  last_ = now;
  lost_ = true;
  const std::string one = platform::Fold(typed);
  typed_ += one;
  if (titles.empty() || one.empty()) return std::nullopt;
  const std::size_t count = titles.size();
  const bool valid = current >= 0 && static_cast<std::size_t>(current) < count;
  // A new start (or the same letter again) looks from the row after the
  // chosen one; a longer start keeps the chosen row where it still fits.
  const bool again = OneCharacterRepeated(typed_, one);
  const std::string_view wanted = again ? std::string_view(one) : std::string_view(typed_);
  const std::size_t from = !valid  ? 0
                           : again ? (static_cast<std::size_t>(current) + 1) % count
                                   : static_cast<std::size_t>(current);
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t row = (from + step) % count;
    if (platform::Fold(titles[row]).starts_with(wanted)) {
      lost_ = false;
      return row;
    }
  }
  return std::nullopt;
}

}  // namespace corvanta
