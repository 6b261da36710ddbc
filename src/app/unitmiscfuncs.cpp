#include "app/unitmiscfuncs.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "core/messages.h"
#include "forms/pictures.h"

namespace corvanta {

void ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon) {
  // No parent: the box must work before any window of the program is shown,
  // and stands centred on the screen rather than on a window.
  wxDialog box(nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "messagebox");
  box.SetIcons(forms::ApplicationIcons());
  const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  if (icon == BoxIcon::kError) {
    row->Add(new wxStaticBitmap(&box, wxID_ANY,
                                wxArtProvider::GetBitmapBundle(wxART_ERROR, wxART_MESSAGE_BOX)),
             0, wxALIGN_TOP | wxRIGHT, box.FromDIP(12));
  }
  auto* label = new wxStaticText(&box, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition,
                                 wxDefaultSize, 0, "message");
  label->Wrap(screen.width / 2);
  row->Add(label, 1, wxALIGN_CENTER_VERTICAL);

  auto* ok = new wxButton(&box, wxID_OK, wxString::FromUTF8(std::string(kOkButton)));
  ok->SetDefault();
  box.SetAffirmativeId(wxID_OK);
  box.SetEscapeId(wxID_OK);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, 0, wxALL, box.FromDIP(14));
  column->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, box.FromDIP(12));
  box.SetSizerAndFit(column);
  box.CentreOnScreen();
  ok->SetFocus();
  box.ShowModal();
}

void ShowErrorMessage(const std::string& text) {
  ShowMessageBox(std::string(kErrorCaption), text, BoxIcon::kError);
}

platform::OpenResult ShellOpenFile(platform::DesktopShell& shell, const std::string& fileOrLink) {
  return shell.Open(fileOrLink);
}

void OpenWebPage(platform::DesktopShell& shell, const std::string& link) {
  // The events already waiting (a repaint, a further click) are handled to
  // their end first: a link that one of them asks for opens, and is
  // reported, before this one. (A yield inside that one finds nothing left
  // to do.)
  if (wxTheApp != nullptr) wxTheApp->Yield(true);
  if (!ShellOpenFile(shell, link).accepted()) ShowErrorMessage(OpenFailedMessage(link));
}

}  // namespace corvanta
