#pragma once

// The list of every key (F1 or ?): the key table as --help tells it, in a
// box over the main window that a screen reader reads as text; Esc, F1,
// ? or its button closes it, and the focus goes back where it was. It does
// not hold the main window up: the video plays on, and the list may stay
// open beside it.
#include <wx/dialog.h>
#include <wx/weakref.h>

class wxTextCtrl;

#include "practice/bindings.h"

namespace corvanta {

class KeyListWindow final : public wxDialog {
 public:
  // Hidden until shown; `owner` destroys it with itself.
  // The keys of `bindings` (the keys file's) first, then the table's.
  explicit KeyListWindow(wxWindow* owner, const practice::Bindings& bindings = {});
  // Shows the list over its owner (where it shows already, in front) with
  // the focus in it, so that its keys close it.
  void Open();
  void CloseList();

 private:
  wxTextCtrl* text_ = nullptr;
  wxWeakRef<wxWindow> before_;  // where the focus was when the list was asked for
};

}  // namespace corvanta
