#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <optional>
#include <string>

class wxDataViewCtrl;
class wxTopLevelWindow;
class wxWindow;

// What the windows need of the toolkit beyond wxWidgets' own interface;
// each platform's answer is in a file of its own.
namespace corvanta::forms {

// Readies the toolkit before it starts: on Linux the X11 backend is
// preferred to Wayland wherever both are there, since only X11 lets the
// program place its two windows side by side. False when there is no
// desktop to show windows on. The desktop knows the program's windows by
// `appId` (WM_CLASS on X11, the app ID on Wayland), as its desktop entry is
// named.
bool PrepareToolkit(const char* appId);

// Asks the student for a folder in the desktop's own chooser. `refusal` says
// why a chosen folder will not do ("" or nothing when it will); the chooser
// then stays, shows the reason, and lets the student choose again. Nothing
// when the student cancels.
std::optional<std::string> AskForFolder(
    const std::string& title,
    const std::function<std::optional<std::string>(const std::string&)>& refusal);

// How many times larger than the layout's design (96 pixels per inch, normal
// text) the desktop draws text for `window`; never below 1. The layout grows
// with it, fonts included. A HiDPI screen's own scaling is the toolkit's
// affair where it applies it by itself (GTK).
double LayoutScale(wxWindow* window);

// `label` names `control` for screen readers, and its access key moves the
// keyboard focus to `control`.
void LabelFor(wxWindow* label, wxWindow* control);

// The name a screen reader gives `window` (a picture, say).
void SetAccessibleName(wxWindow* window, const std::string& name);

// Whether `control` has the keyboard focus of its window, also while another
// window is active.
bool HasFocusIn(wxTopLevelWindow* window, wxWindow* control);

// Tab and Shift+Tab leave a page view of `window` for the next or previous
// control, one step, as they leave any other control.
void TabOutOfPageViews(wxTopLevelWindow* window);

// Gives the list the keyboard focus without selecting a row. (GTK selects
// the first row of a single-selection list that takes the focus with no
// cursor; a list on Windows or macOS just shows its focus.)
void FocusWithoutSelecting(wxDataViewCtrl* list);

// Puts the list's cursor (where Space or Enter act) on `row` without
// selecting it, in sight; the selection stays empty and no event comes.
void PutCursorOn(wxDataViewCtrl* list, unsigned row);

// What a screen reader says of `row` besides its text ("" for nothing).
void SetRowDescription(wxDataViewCtrl* list, unsigned row, const std::string& description);

// Calls `end` on the user-interface thread when the desktop ends the
// session or the system shuts down (SIGTERM, SIGHUP on Linux), from now on.
void OnSessionEnd(std::function<void()> end);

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

// Whether the page views are Windows' page engine (Internet Explorer), which
// plays other formats and runs no scripts of its own in every page.
bool WindowsPageEngine();

}  // namespace corvanta::forms
