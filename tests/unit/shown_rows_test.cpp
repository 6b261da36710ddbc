// The lesson list's rows and the catalogue's lessons, with every lesson
// shown and with only those a search found.
#include "core/shown_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace corvanta {
namespace {

TEST(ShownRowsTest, EveryLessonInItsOwnRow) {
  ShownRows rows;
  rows.ShowAll(3);
  EXPECT_FALSE(rows.Filtered());
  EXPECT_EQ(rows.Count(), 3u);
  EXPECT_EQ(rows.LessonAt(2), 2u);
  EXPECT_EQ(rows.LessonAt(3), std::nullopt);
  EXPECT_EQ(rows.RowOf(1), 1u);
  EXPECT_EQ(rows.RowOf(3), std::nullopt);
}

TEST(ShownRowsTest, OnlyTheLessonsFoundEachOnceAndBackToAll) {
  ShownRows rows;
  rows.ShowAll(10);
  rows.ShowOnly({7, 2, 7, 12, 4});  // a lesson twice and one past the end
  EXPECT_TRUE(rows.Filtered());
  EXPECT_EQ(rows.Count(), 3u);
  const std::vector<std::optional<std::size_t>> lessons = {rows.LessonAt(0), rows.LessonAt(1),
                                                           rows.LessonAt(2), rows.LessonAt(3)};
  EXPECT_EQ(lessons, (std::vector<std::optional<std::size_t>>{7, 2, 4, std::nullopt}));
  EXPECT_EQ(rows.RowOf(7), 0u);
  EXPECT_EQ(rows.RowOf(4), 2u);
  EXPECT_EQ(rows.RowOf(3), std::nullopt) << "not found: not shown";
  EXPECT_EQ(rows.RowOf(12), std::nullopt);

  rows.ShowOnly({});
  EXPECT_EQ(rows.Count(), 0u);
  EXPECT_EQ(rows.LessonAt(0), std::nullopt);
  EXPECT_EQ(rows.RowOf(7), std::nullopt);

  rows.ShowAll(10);
  EXPECT_EQ(rows.Count(), 10u);
  EXPECT_EQ(rows.RowOf(3), 3u);
}

}  // namespace
}  // namespace corvanta
