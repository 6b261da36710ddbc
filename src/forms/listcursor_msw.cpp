#include <wx/dataview.h>

#include "forms/listcursor.h"

namespace corvanta::forms {
namespace {

// The generic list tells its cursor apart from its selection only for a
// list of many selections, which it asks itself each time.
class ManySelections {
 public:
  explicit ManySelections(wxDataViewCtrl* list) : list_(list), style_(list->GetWindowStyleFlag()) {
    list_->SetWindowStyleFlag(style_ | wxDV_MULTIPLE);
  }
  ~ManySelections() { list_->SetWindowStyleFlag(style_); }
  ManySelections(const ManySelections&) = delete;
  ManySelections& operator=(const ManySelections&) = delete;

 private:
  wxDataViewCtrl* list_;
  long style_;
};

wxDataViewItem CursorItem(wxDataViewCtrl* list) {
  const ManySelections many(list);
  return list->GetCurrentItem();
}

// Enter or Space on the cursor's row while no row is selected: the row is
// chosen, as a click chooses it. (The generic list only activates the row
// on Enter, and does nothing on Space, without a selection.)
void ChooseCursorRow(wxKeyEvent& event) {
  auto* list = dynamic_cast<wxDataViewCtrl*>(event.GetEventObject());
  const int code = event.GetKeyCode();
  if (list == nullptr || event.HasModifiers() || (code != WXK_RETURN && code != WXK_SPACE) ||
      list->GetSelection().IsOk() || !CursorItem(list).IsOk()) {
    event.Skip();
    return;
  }
  const wxDataViewItem row = CursorItem(list);
  list->Select(row);
  wxDataViewEvent changed(wxEVT_DATAVIEW_SELECTION_CHANGED, list, row);
  list->ProcessWindowEvent(changed);
}

}  // namespace

void FocusWithoutSelecting(wxDataViewCtrl* list) { list->SetFocus(); }

void PutCursorOn(wxDataViewCtrl* list, unsigned row) {
  auto* rows = dynamic_cast<wxDataViewVirtualListModel*>(list->GetModel());
  if (rows == nullptr || row >= rows->GetCount()) return;
  {
    // A single-selection list would select the row it makes current.
    const ManySelections many(list);
    list->SetCurrentItem(rows->GetItem(row));
  }
  list->EnsureVisible(rows->GetItem(row));
  list->Unbind(wxEVT_CHAR, &ChooseCursorRow);
  list->Bind(wxEVT_CHAR, &ChooseCursorRow);
}

int CursorRow(wxDataViewCtrl* list) {
  auto* rows = dynamic_cast<wxDataViewVirtualListModel*>(list->GetModel());
  const wxDataViewItem item = CursorItem(list);
  return rows != nullptr && item.IsOk() ? static_cast<int>(rows->GetRow(item)) : -1;
}

}  // namespace corvanta::forms
