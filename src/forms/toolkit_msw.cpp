#include <wx/dataview.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "forms/toolkit.h"

namespace corvanta::forms {

bool PrepareToolkit(const char*) { return true; }

std::optional<std::string> AskForFolder(
    const std::string& title,
    const std::function<std::optional<std::string>(const std::string&)>& refusal) {
  wxDirDialog chooser(nullptr, wxString::FromUTF8(title), wxEmptyString,
                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  while (chooser.ShowModal() == wxID_OK) {
    const std::string folder = chooser.GetPath().utf8_string();
    const std::optional<std::string> why = refusal(folder);
    if (!why || why->empty()) return folder;
    wxMessageBox(wxString::FromUTF8(*why), wxString::FromUTF8(title), wxOK | wxICON_WARNING,
                 &chooser);
    chooser.SetPath(wxString::FromUTF8(folder));
  }
  return std::nullopt;
}

// Windows reports the text size as the window's DPI (120 at 125 %), and
// wxWidgets leaves pixel positions unscaled there.
double LayoutScale(wxWindow* window) { return std::max(1.0, window->GetDPIScaleFactor()); }

// Windows reads the label before a control as its name, and wxWidgets gives
// the label's access key to the next control itself.
void LabelFor(wxWindow*, wxWindow*) {}

void SetAccessibleName(wxWindow* window, const std::string& name) {
  window->SetName(wxString::FromUTF8(name));
}

bool HasFocusIn(wxTopLevelWindow*, wxWindow* control) { return wxWindow::FindFocus() == control; }

void TabOutOfPageViews(wxTopLevelWindow*) {}

void FocusWithoutSelecting(wxDataViewCtrl* list) { list->SetFocus(); }

void PutCursorOn(wxDataViewCtrl* list, unsigned row) {
  auto* rows = dynamic_cast<wxDataViewVirtualListModel*>(list->GetModel());
  if (rows == nullptr || row >= rows->GetCount()) return;
  list->SetCurrentItem(rows->GetItem(row));
  list->EnsureVisible(rows->GetItem(row));
}

namespace {

// The list's accessible object as wxWidgets makes it, with the rows'
// descriptions of this program's (rows are the children 1, 2, ...).
class DescribedRows final : public wxDataViewCtrlAccessible {
 public:
  explicit DescribedRows(wxDataViewCtrl* list) : wxDataViewCtrlAccessible(list) {}
  wxAccStatus GetDescription(int childId, wxString* description) override {
    if (const auto it = rows_.find(childId); childId > 0 && it != rows_.end()) {
      *description = it->second;
      return wxACC_OK;
    }
    return wxDataViewCtrlAccessible::GetDescription(childId, description);
  }
  std::map<int, wxString> rows_;
};

}  // namespace

void SetRowDescription(wxDataViewCtrl* list, unsigned row, const std::string& description) {
  auto* rows = dynamic_cast<DescribedRows*>(list->GetAccessible());
  if (rows == nullptr) {
    rows = new DescribedRows(list);
    list->SetAccessible(rows);
  }
  const int child = static_cast<int>(row) + 1;
  if (description.empty()) {
    rows->rows_.erase(child);
  } else {
    rows->rows_[child] = wxString::FromUTF8(description);
  }
}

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

// Windows frames a window as it is made: its outer size and place are known
// from the start.
std::optional<wxRect> DesktopFrame(wxTopLevelWindow* window) { return window->GetRect(); }

bool WindowsPageEngine() { return true; }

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
