#pragma once

// The windows' frames on the desktop: their scale, their frame and place as
// the desktop has them, resizing, first sight, and the focus within them.
// Each platform's answer is in a file of its own.
#include <wx/gdicmn.h>

#include <functional>
#include <optional>

class wxTopLevelWindow;
class wxWindow;

namespace corvanta::forms {

// How many times larger than the layout's design (96 pixels per inch, normal
// text) the desktop draws text for `window`; never below 1. The layout grows
// with it, fonts included. A HiDPI screen's own scaling is the toolkit's
// affair where it applies it by itself (GTK).
double LayoutScale(wxWindow* window);

// Whether `control` has the keyboard focus of its window, also while another
// window is active.
bool HasFocusIn(wxTopLevelWindow* window, wxWindow* control);

// Tab and Shift+Tab leave a page view of `window` for the next or previous
// control, one step, as they leave any other control.
void TabOutOfPageViews(wxTopLevelWindow* window);

// Lets a fixed-size window be resized (by the desktop, for full screen) or
// fixes it again at its size.
void SetResizable(wxTopLevelWindow* window, bool resizable);

// The outer frame of `window` as the desktop has it now (under X11 the
// window manager's frame around it, which comes some time after the window
// is shown); nothing while it has none. Once it equals the window's own
// GetRect(), the toolkit has taken the frame in, and a place or size set
// from then on is set against the right frame.
std::optional<wxRect> DesktopFrame(wxTopLevelWindow* window);

// Calls `then` once, when `window` is on the screen and has been drawn
// there for the first time: the moment work that the first sight of the
// window must not wait for can begin.
void AfterFirstSight(wxTopLevelWindow* window, std::function<void()> then);

}  // namespace corvanta::forms
