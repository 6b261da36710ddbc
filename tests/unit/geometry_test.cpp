#include "core/geometry.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

TEST(GeometryTest, WorkbookStandsAgainstTheRightEdgeLevelWithTheMainWindow) {
  EXPECT_EQ(WorkbookPlacement(1280, 142, 516, 442), (Rect{838, 142, 442, 516}));
  // Nothing is clamped: a narrow screen gives a negative left edge, a main
  // window reaching below the screen a workbook window that does too.
  EXPECT_EQ(WorkbookPlacement(400, 10, 516, 442), (Rect{-42, 10, 442, 516}));
  EXPECT_EQ(WorkbookPlacement(1024, 500, 516, 442), (Rect{582, 500, 442, 516}));
}

TEST(GeometryTest, OntoTheActiveWindowsMonitor) {
  const Rect left{0, 0, 1280, 800}, right{1280, 0, 1920, 1080}, small{1280, 0, 800, 600};
  const struct {
    Rect window, from, to, expected;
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

TEST(GeometryTest, LayoutLengthsScaleAndRoundAlike) {
  const struct {
    int design;
    double scale;
    int scaled;
  } cases[] = {{570, 1.0, 570}, {570, 1.25, 713}, {497, 1.25, 621}, {4, 1.25, 5},
               {2, 1.25, 3},    {153, 1.5, 230},  {570, 2.0, 1140}, {0, 1.25, 0}};
  for (const auto& c : cases) EXPECT_EQ(ScalePixels(c.design, c.scale), c.scaled) << c.design;
  EXPECT_EQ(ScaleRect({8, 88, 169, 401}, 1.25), (Rect{10, 110, 211, 501}));
}

// The main window (570 x 497 design pixels) at the desktop's text size,
// but never larger than its screen's work area lets it be, frame and all.
TEST(GeometryTest, AWindowScalesWithTheTextButNeverPastItsScreen) {
  const struct {
    double wanted;
    Rect room;
    double scale;
  } cases[] = {
      {1.0, {0, 0, 1366, 768}, 1.0},
      {1.25, {0, 0, 1366, 768}, 1.25},
      {2.0, {0, 0, 1366, 768}, 1.43},   // (768 - 56) / 497
      {2.0, {0, 27, 1366, 741}, 1.37},  // a desktop's top bar
      {2.0, {0, 0, 1280, 800}, 1.49},   // (800 - 56) / 497 = 1.497
      {2.0, {0, 0, 2560, 1600}, 2.0},
      {2.0, {0, 0, 1000, 2000}, 1.72},  // narrow: (1000 - 16) / 570
      {1.5, {0, 0, 640, 480}, 1.0},     // never below the design's size
      {2.0, {0, 0, 0, 0}, 2.0},         // no work area known
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FittingScale(c.wanted, 570, 497, 16, 56, c.room), c.scale)
        << c.wanted << " on " << c.room.width << " x " << c.room.height;
  }
}

}  // namespace
}  // namespace corvanta
