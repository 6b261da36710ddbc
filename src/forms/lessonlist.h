#pragma once

#include <wx/dataview.h>

#include <vector>

#include "core/catalogue.h"

namespace corvanta::forms {

// The lesson list's view of the lessons: the rows are read from the lesson
// table as the list draws them, so the list itself holds no copy, and a long
// catalogue fills the list at once. Columns: the title with the row's icon,
// then the three paths (the list keeps them out of sight). A lesson the
// student has watched has a mark on its icon.
class LessonListModel final : public wxDataViewVirtualListModel {
 public:
  enum Column : unsigned { kTitle = 0, kVideoPage, kWorkbookPage, kDocument, kColumnCount };

  explicit LessonListModel(const LessonTable& lessons);

  // The list shows the lessons as the table now holds them.
  void Refresh();

  void SetWatched(unsigned row, bool watched);
  bool Watched(unsigned row) const { return row < watched_.size() && watched_[row]; }

  unsigned GetColumnCount() const override { return kColumnCount; }
  wxString GetColumnType(unsigned column) const override;
  void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override;
  bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

 private:
  const LessonTable& lessons_;
  std::vector<bool> watched_;
  wxBitmapBundle icons_[4];  // by the lesson's picture, then watched
};

}  // namespace corvanta::forms
