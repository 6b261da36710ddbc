#pragma once

#include <algorithm>
#include <cmath>

namespace corvanta {

// A rectangle in pixels: a control in a layout, a window's outer frame or a
// monitor.
struct Rect {
  int left, top, width, height;
  bool operator==(const Rect&) const = default;
};

// A length of the layout, drawn for 96 pixels per inch and the desktop's
// normal text size, on a desktop whose text is `scale` times that size. Every
// length of both windows goes through here, so that all round alike.
inline int ScalePixels(int designPixels, double scale) {
  return static_cast<int>(std::lround(designPixels * scale));
}

inline Rect ScaleRect(const Rect& design, double scale) {
  return {ScalePixels(design.left, scale), ScalePixels(design.top, scale),
          ScalePixels(design.width, scale), ScalePixels(design.height, scale)};
}

// The scale a window of `designWidth` x `designHeight` (in design pixels)
// is drawn at: the desktop's text size (`wanted`), but never larger than
// lets the window and its frame (`frameWidth`, `frameHeight` beyond the
// window's own, in screen pixels) into `room` (the screen's work area), so
// that every control of it can be reached; never below the design's own
// size.
inline double FittingScale(double wanted, int designWidth, int designHeight, int frameWidth,
                           int frameHeight, const Rect& room) {
  if (designWidth <= 0 || designHeight <= 0 || room.width <= 0 || room.height <= 0) {
    return wanted;
  }
  const double across = static_cast<double>(room.width - frameWidth) / designWidth;
  const double down = static_cast<double>(room.height - frameHeight) / designHeight;
  // (A hundredth less: the layout's lengths are rounded one by one.)
  const double fits = std::floor(std::min(across, down) * 100) / 100;
  return std::max(1.0, std::min(wanted, fits));
}

// The workbook window stands against the right edge of the primary screen,
// level with the main window and as tall as it. Nothing is clamped: on a
// screen narrower than the window its left edge is negative.
inline Rect WorkbookPlacement(int screenWidth, int mainTop, int mainOuterHeight,
                              int workbookOuterWidth) {
  return {screenWidth - workbookOuterWidth, mainTop, workbookOuterWidth, mainOuterHeight};
}

// Where a window goes when it is shown while the active window is on another
// monitor: at the same offset from that monitor's top-left corner, pulled
// back so that its right and bottom edges stay on the monitor.
inline Rect OntoMonitor(const Rect& window, const Rect& fromMonitor, const Rect& toMonitor) {
  Rect r = window;
  r.left = toMonitor.left + (window.left - fromMonitor.left);
  r.top = toMonitor.top + (window.top - fromMonitor.top);
  if (r.left + r.width > toMonitor.left + toMonitor.width)
    r.left = toMonitor.left + toMonitor.width - r.width;
  if (r.top + r.height > toMonitor.top + toMonitor.height)
    r.top = toMonitor.top + toMonitor.height - r.height;
  return r;
}

}  // namespace corvanta
