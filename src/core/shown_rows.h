#pragma once

// Which of the catalogue's lessons a list shows, and in which of its rows:
// all of them, one a row, or those a search found. The list's rows and the
// lessons' rows are then told apart by this alone.
#include <cstddef>
#include <optional>
#include <vector>

namespace corvanta {

class ShownRows {
 public:
  // Every lesson of `lessons`, each in its own row.
  void ShowAll(std::size_t lessons);
  // Only `lessons` (rows of the catalogue, in the order given; rows past
  // the catalogue's end left out).
  void ShowOnly(std::vector<std::size_t> lessons);
  bool Filtered() const { return filtered_; }

  // How many rows the list has.
  std::size_t Count() const { return filtered_ ? shown_.size() : lessons_; }
  // The lesson in the list's row `row`; none past the list's end.
  std::optional<std::size_t> LessonAt(std::size_t row) const;
  // The list's row of the lesson `lesson`; none where it is not shown.
  std::optional<std::size_t> RowOf(std::size_t lesson) const;

 private:
  std::size_t lessons_ = 0;
  bool filtered_ = false;
  std::vector<std::size_t> shown_;  // by row, while filtered
  std::vector<std::size_t> rowOf_;  // by lesson: its row + 1, 0 where not shown
};

}  // namespace corvanta
