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

namespace corvanta {

// Where a window goes when it is shown while the active window is on another
// monitor: at the same offset from that monitor's top-left corner, pulled
// back so that its right and bottom edges stay on the monitor.
inline OuterRect OntoMonitor(const OuterRect& window, const OuterRect& fromMonitor,
                             const OuterRect& toMonitor) {
  OuterRect r = window;
  r.left = toMonitor.left + (window.left - fromMonitor.left);
  r.top = toMonitor.top + (window.top - fromMonitor.top);
  if (r.left + r.width > toMonitor.left + toMonitor.width)
    r.left = toMonitor.left + toMonitor.width - r.width;
  if (r.top + r.height > toMonitor.top + toMonitor.height)
    r.top = toMonitor.top + toMonitor.height - r.height;
  return r;
}

}  // namespace corvanta
