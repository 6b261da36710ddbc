/*
 * Gives the list the focus through wxWidgets' own SetFocus alone.
 */
#include <wx/dataview.h>

#include "forms/listfocus.h"

namespace corvanta::forms {

void FocusWithoutSelecting(wxDataViewCtrl* list) { list->SetFocus(); }

}  // namespace corvanta::forms
