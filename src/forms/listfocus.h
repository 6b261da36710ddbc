#pragma once

class wxDataViewCtrl;

namespace corvanta::forms {

// Gives the list the keyboard focus without selecting a row. (GTK selects
// the first row of a single-selection list that takes the focus with no
// cursor; a list on Windows or macOS just shows its focus.)
void FocusWithoutSelecting(wxDataViewCtrl* list);

}  // namespace corvanta::forms
