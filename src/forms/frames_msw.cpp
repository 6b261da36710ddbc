#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "forms/frames.h"

namespace corvanta::forms {

// Windows reports the text size as the window's DPI (120 at 125 %), and
// wxWidgets leaves pixel positions unscaled there.
double LayoutScale(wxWindow* window) { return std::max(1.0, window->GetDPIScaleFactor()); }

bool HasFocusIn(wxTopLevelWindow*, wxWindow* control) { return wxWindow::FindFocus() == control; }

void TabOutOfPageViews(wxTopLevelWindow*) {}

void SetResizable(wxTopLevelWindow* window, bool resizable) {
  const long style = window->GetWindowStyleFlag();
  window->SetWindowStyleFlag(resizable ? style | wxRESIZE_BORDER : style & ~wxRESIZE_BORDER);
}

// Windows frames a window as it is made: its outer size and place are known
// from the start.
std::optional<wxRect> DesktopFrame(wxTopLevelWindow* window) { return window->GetRect(); }

void AfterFirstSight(wxTopLevelWindow* window, std::function<void()> then) {
  // The window draws as it is shown; the call comes once the events of the
  // showing have been handled. A window already shown has had its show
  // event, so the call is queued at once.
  auto once = std::make_shared<std::function<void()>>(std::move(then));
  auto callOnce = [window, once] {
    window->CallAfter([once] {
      auto call = std::move(*once);
      *once = nullptr;
      if (call) call();
    });
  };
  if (window->IsShown()) {
    callOnce();
    return;
  }
  // A window shown later: its show event, or, where the system sends none
  // for a top-level window (Wine), its activation as it comes up; and where
  // neither comes (a window shown without activation under Wine), a short
  // poll of whether it is shown, which ends with the call.
  window->Bind(wxEVT_SHOW, [once, callOnce](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown() && *once) callOnce();
  });
  window->Bind(wxEVT_ACTIVATE, [window, once, callOnce](wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive() && window->IsShown() && *once) callOnce();
  });
  auto poll = std::make_shared<wxTimer>(window);
  window->Bind(
      wxEVT_TIMER,
      [window, once, poll](wxTimerEvent&) {
        if (*once && !window->IsShown()) return;
        poll->Stop();
        // A timer's event already comes after the showing's: the call is
        // made here, not queued behind it.
        if (auto call = std::exchange(*once, nullptr)) call();
      },
      poll->GetId());
  poll->Start(50);
}

}  // namespace corvanta::forms
