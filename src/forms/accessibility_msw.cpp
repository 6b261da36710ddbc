#include <wx/access.h>
#include <wx/dataview.h>
#include <wx/window.h>

#include <map>

#include "forms/accessibility.h"

namespace corvanta::forms {

// Windows reads the label before a control as its name, and wxWidgets gives
// the label's access key to the next control itself.
void LabelFor(wxWindow*, wxWindow*) {}

void SetAccessibleName(wxWindow* window, const std::string& name) {
  window->SetName(wxString::FromUTF8(name));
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
