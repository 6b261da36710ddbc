#pragma once

// Finding a lesson in the list by typing the start of its title, as a
// list on Windows does: letters typed in quick succession make one start
// to look for; the same letter again goes on to the next title it begins.
// Case and accents do not count ("e" finds "Étude"). Typing that finds
// nothing moves nothing: the chosen lesson stays chosen, and the next key
// starts again.
#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvanta {

class TypeAhead {
 public:
  using Clock = std::chrono::steady_clock;
  // A pause longer than this starts a new search.
  static constexpr std::chrono::milliseconds kPause{1000};

  // The row that typing `typed` (one key's character, UTF-8) at `now`
  // goes to among the rows' `titles`, the row chosen now being `current`
  // (none: -1); none where no title begins with what has been typed.
  std::optional<std::size_t> Type(std::span<const std::string_view> titles, int current,
                                  std::string_view typed, Clock::time_point now);

 private:
  std::string typed_;  // folded
  std::optional<Clock::time_point> last_;
  bool lost_ = false;  // what was typed last found nothing
};

}  // namespace corvanta
