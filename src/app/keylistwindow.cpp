/*
 * Builds a read-only box of the key table's text and opens and hides it without ever running it as
 * a modal dialog. The constructor fills and sizes the box once, so every later Open shows the same
 * text. Open notes which window had the focus, and each way of closing that can be refused leads
 * to CloseList, which hides the box and hands that focus back.
 */
#include "app/keylistwindow.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "forms/typed_key.h"
#include "forms/work_area.h"
#include "practice/bindings.h"
#include "practice/keys.h"
#include "practice/texts.h"

namespace corvanta {

KeyListWindow::KeyListWindow(wxWindow* owner, const practice::Bindings& bindings)
    : wxDialog(owner, wxID_ANY, wxString::FromUTF8(std::string(practice::texts::kKeyListTitle)),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  const wxString text = wxString::FromUTF8(practice::KeyList(bindings));
  auto* list = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxBORDER_THEME);
  list->SetFont(wxFont(wxFontInfo(GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE)));
  list->SetName(wxString::FromUTF8(std::string(practice::texts::kKeyListTitle)));
  auto* close = new wxButton(this, wxID_CANCEL,
                             wxString::FromUTF8(std::string(practice::texts::kKeyListClose)));
  close->SetDefault();
  // As wide as the longest line, as tall as every line, but never past the
  // screen the window is on.
  int widest = 0, lines = 0;
  for (const wxString& line : wxSplit(text, '\n')) {
    // Measured in the list's own font, so the fixed-width font has to be set before this loop; the
    // two spaces leave some slack at the line's end.
    widest = std::max(widest, list->GetTextExtent(line + "  ").x);
    ++lines;
  }
  const int lineHeight = list->GetCharHeight();
  const Rect area = forms::WorkArea(owner != nullptr ? owner : this);
  const int margin = FromDIP(12);
  // With a margin of 12, 30 lines of 16 pixels and a widest line of 600, this asks for 648 by 508.
  list->SetInitialSize(wxSize(widest + 4 * margin, (lines + 1) * lineHeight + margin));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(list, wxSizerFlags(1).Expand().Border(wxALL, margin));
  sizer->Add(close, wxSizerFlags().Right().Border(wxLEFT | wxRIGHT | wxBOTTOM, margin));
  SetSizer(sizer);
  sizer->SetSizeHints(this);
  const wxSize wanted = GetSize();
  SetSize(std::min(wanted.x, area.width * 9 / 10), std::min(wanted.y, area.height * 9 / 10));
  // Esc, F1 and ? close it as they opened it; so do its button and its
  // close box, which keep it for the next time.
  text_ = list;
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE || event.GetKeyCode() == WXK_F1 ||
        forms::TypedCharacter(event) == '?') {
      CloseList();
      return;
    }
    event.Skip();
  });
  // The event is not skipped, so the dialog's own handling of wxID_CANCEL does not run and the
  // focus is still handed back.
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseList(); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    CloseList();
  });
}

void KeyListWindow::Open() {
  if (!IsShown()) {
    // Taken before Show moves the focus, and only while hidden: a second Open would otherwise note
    // the list itself.
    before_ = wxWindow::FindFocus();
    CentreOnParent();
    Show();
  }
  Raise();
  text_->SetFocus();
  text_->SetInsertionPoint(0);
}

void KeyListWindow::CloseList() {
  Hide();
  if (wxWindow* owner = GetParent()) owner->Raise();
  // The weak reference is null when that window has been destroyed meanwhile; the owner then takes
  // the focus.
  if (wxWindow* before = before_.get(); before != nullptr && before != text_) {
    before->SetFocus();
  } else if (wxWindow* owner = GetParent()) {
    owner->SetFocus();
  }
}

}  // namespace corvanta
