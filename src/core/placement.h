#pragma once

namespace corvanta {

struct OuterRect {
  int left, top, width, height;
  bool operator==(const OuterRect&) const = default;
};

// The workbook window stands against the right edge of the primary screen,
// level with the main window and as tall as it. Nothing is clamped: on a
// screen narrower than the window its left edge is negative.
inline OuterRect WorkbookPlacement(int screenWidth, int mainTop, int mainOuterHeight,
                                   int workbookOuterWidth) {
  return {screenWidth - workbookOuterWidth, mainTop, workbookOuterWidth, mainOuterHeight};
}

}  // namespace corvanta
