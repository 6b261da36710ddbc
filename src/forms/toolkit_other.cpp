#include <wx/dataview.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>

#include "forms/toolkit.h"

namespace corvanta::forms {

// Windows reports the text size as the window's DPI (120 at 125 %), and
// wxWidgets leaves pixel positions unscaled there.
double LayoutScale(wxWindow* window) { return std::max(1.0, window->GetDPIScaleFactor()); }

void FocusWithoutSelecting(wxDataViewCtrl* list) { list->SetFocus(); }

}  // namespace corvanta::forms

namespace corvanta::forms {

void SetResizable(wxTopLevelWindow* window, bool resizable) {
  const long style = window->GetWindowStyleFlag();
  window->SetWindowStyleFlag(resizable ? style | wxRESIZE_BORDER : style & ~wxRESIZE_BORDER);
}

}  // namespace corvanta::forms

namespace corvanta::forms {

// Windows and macOS tell the application object (query and end of session),
// and the main window's close path handles it.
void OnSessionEnd(std::function<void()>) {}

}  // namespace corvanta::forms
