/*
 * Maps list rows to lessons and back, by identity while unfiltered and through two inverse vectors
 * while filtered; ShowOnly drops lessons beyond the count ShowAll last stored, so ShowAll comes
 * first.
 */
#include "core/shown_rows.h"

#include <utility>

namespace corvanta {

void ShownRows::ShowAll(std::size_t lessons) {
  lessons_ = lessons;
  filtered_ = false;
  shown_.clear();
  rowOf_.clear();
}

void ShownRows::ShowOnly(std::vector<std::size_t> lessons) {
  filtered_ = true;
  shown_.clear();
  rowOf_.assign(lessons_, 0);
  for (const std::size_t lesson : lessons) {
    // A lesson shows once, in the first row it is given.
    if (lesson >= lessons_ || rowOf_[lesson] != 0) continue;
    shown_.push_back(lesson);
    // Taken after the push, the size is the row plus one: with 5 lessons, {4, 9, 4, 1} leaves
    // shown_ as {4, 1} and rowOf_[1] as 2.
    rowOf_[lesson] = shown_.size();
  }
}

std::optional<std::size_t> ShownRows::LessonAt(std::size_t row) const {
  if (row >= Count()) return std::nullopt;
  return filtered_ ? shown_[row] : row;
}

std::optional<std::size_t> ShownRows::RowOf(std::size_t lesson) const {
  if (lesson >= lessons_) return std::nullopt;
  if (!filtered_) return lesson;
  if (rowOf_[lesson] == 0) return std::nullopt;
  return rowOf_[lesson] - 1;
}

}  // namespace corvanta
