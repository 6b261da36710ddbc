#include "core/placement.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

TEST(PlacementTest, WorkbookStandsAgainstTheRightEdgeLevelWithTheMainWindow) {
  EXPECT_EQ(WorkbookPlacement(1280, 142, 516, 442), (OuterRect{838, 142, 442, 516}));
  // Nothing is clamped: a narrow screen gives a negative left edge, a main
  // window reaching below the screen a workbook window that does too.
  EXPECT_EQ(WorkbookPlacement(400, 10, 516, 442), (OuterRect{-42, 10, 442, 516}));
  EXPECT_EQ(WorkbookPlacement(1024, 500, 516, 442), (OuterRect{582, 500, 442, 516}));
}

TEST(PlacementTest, OntoTheActiveWindowsMonitor) {
  const OuterRect left{0, 0, 1280, 800}, right{1280, 0, 1920, 1080}, small{1280, 0, 800, 600};
  const struct {
    OuterRect window, from, to, expected;
  } cases[] = {
      {{100, 50, 442, 516}, left, right, {1380, 50, 442, 516}},   // same offset
      {{838, 142, 442, 516}, left, small, {1638, 84, 442, 516}},  // pulled back on both edges
      {{1400, 10, 442, 516}, right, left, {120, 10, 442, 516}},   // and back again
      {{1280 + 1700, 900, 442, 516}, right, left, {838, 284, 442, 516}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OntoMonitor(c.window, c.from, c.to), c.expected)
        << c.window.left << "," << c.window.top;
  }
}

}  // namespace
}  // namespace corvanta
