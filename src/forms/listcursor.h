#pragma once

// The lesson list's cursor (where Space and Enter act) apart from its
// selection, which each toolkit ties together in its own way. Each
// platform's answer is in a file of its own.
class wxDataViewCtrl;

namespace corvanta::forms {

// Gives the list the keyboard focus without selecting a row. (GTK selects
// the first row of a single-selection list that takes the focus with no
// cursor; a list on Windows just shows its focus.)
void FocusWithoutSelecting(wxDataViewCtrl* list);

// Puts the list's cursor on `row` without selecting it, in sight; the
// selection stays empty and no event comes. From then on Enter or Space
// chooses the cursor's row, as a click does: it is selected, and the list
// reports the change.
void PutCursorOn(wxDataViewCtrl* list, unsigned row);

// The row of the list's cursor; -1 for none.
int CursorRow(wxDataViewCtrl* list);

}  // namespace corvanta::forms
