#pragma once

// Where a window may stand on its screen: the screen's work area (without
// the desktop's panels), and what a window manager's frame adds to a
// window, as far as it is known before the window is shown.
#include "core/geometry.h"

class wxWindow;

namespace corvanta::forms {

// The work area of the screen `window` is on (the primary one before it is
// placed); an empty Rect where the toolkit knows none.
Rect WorkArea(wxWindow* window);

// What a frame takes beyond a window's own size (its borders, its title bar
// at a large text size): held back from the work area when a window's size
// is chosen.
inline constexpr int kFrameAllowanceWidth = 16;
inline constexpr int kFrameAllowanceHeight = 56;

}  // namespace corvanta::forms
