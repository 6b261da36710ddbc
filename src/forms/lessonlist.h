#pragma once

#include <wx/dataview.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "core/catalogue.h"
#include "core/shown_rows.h"

namespace corvanta::forms {

// The lesson list's view of the lessons: the rows are read from the lesson
// table as the list draws them, so the list itself holds no copy, and a long
// catalogue fills the list at once. Columns: the title with the row's icon,
// then the three paths (the list keeps them out of sight). A lesson the
// student has watched has a mark on its icon. The list may show only some
// of the lessons (those a search found): the rows of the list and those of
// the lesson table are then told apart (LessonAt, RowOf).
class LessonListModel final : public wxDataViewVirtualListModel {
 public:
  enum Column : unsigned { kTitle = 0, kVideoPage, kWorkbookPage, kDocument, kColumnCount };

  explicit LessonListModel(const LessonTable& lessons);

  // The list shows the lessons as the table now holds them, every one.
  void Refresh();
  // The list shows only `lessons` (rows of the table, in their order), or
  // every lesson again (none given). The list's selection is gone.
  void Show(std::optional<std::vector<std::size_t>> lessons);
  bool Filtered() const { return shown_.Filtered(); }
  std::optional<std::size_t> LessonAt(unsigned row) const { return shown_.LessonAt(row); }
  std::optional<unsigned> RowOf(std::size_t lesson) const;

  // By the lesson's row in the table, shown or not.
  void SetWatched(std::size_t lesson, bool watched);
  bool Watched(std::size_t lesson) const { return lesson < watched_.size() && watched_[lesson]; }

  unsigned GetColumnCount() const override { return kColumnCount; }
  wxString GetColumnType(unsigned column) const override;
  void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override;
  bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

 private:
  const LessonTable& lessons_;
  ShownRows shown_;
  std::vector<bool> watched_;  // by the lesson's row
  wxBitmapBundle icons_[4];    // by the lesson's picture, then watched
};

}  // namespace corvanta::forms
