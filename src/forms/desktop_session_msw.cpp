#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>

#include <memory>
#include <utility>

#include "forms/desktop_session.h"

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

bool WindowsPageEngine() { return true; }

// Windows ends a program that has no window yet by itself; there is no
// signal to take before the message loop runs.
void EndProcessOnSessionEnd() {}

void OnSessionEnd(std::function<void()> end) {
  // Windows asks each window whether the session may end: the program
  // agrees, without closing anything (the session's end may still be
  // called off by another program). When it does end, the main window
  // hears of it once, and the process may be ended as soon as that
  // returns.
  wxTheApp->Bind(wxEVT_QUERY_END_SESSION, [](wxCloseEvent&) {});
  auto ends = std::make_shared<std::function<void()>>(std::move(end));
  wxTheApp->Bind(wxEVT_END_SESSION, [ends](wxCloseEvent&) { (*ends)(); });
}

}  // namespace corvanta::forms
