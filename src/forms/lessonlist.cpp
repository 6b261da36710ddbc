#include "forms/lessonlist.h"

#include "forms/pictures.h"

namespace corvanta::forms {

LessonListModel::LessonListModel(const LessonTable& lessons)
    : wxDataViewVirtualListModel(0), lessons_(lessons) {
  icons_[0] = LoadPicture(Picture::kLessonViolet);
  icons_[1] = LoadPicture(Picture::kLessonGrey);
  icons_[2] = LoadPicture(Picture::kLessonVioletWatched);
  icons_[3] = LoadPicture(Picture::kLessonGreyWatched);
}

void LessonListModel::Refresh() {
  watched_.assign(lessons_.size(), false);
  Reset(static_cast<unsigned>(lessons_.size()));
}

void LessonListModel::SetWatched(unsigned row, bool watched) {
  if (row >= watched_.size() || watched_[row] == watched) return;
  watched_[row] = watched;
  RowChanged(row);
}

wxString LessonListModel::GetColumnType(unsigned column) const {
  return column == kTitle ? "wxDataViewIconText" : "string";
}

void LessonListModel::GetValueByRow(wxVariant& value, unsigned row, unsigned column) const {
  if (row >= lessons_.size()) return;
  const LessonEntry lesson = lessons_[row];
  switch (column) {
    case kTitle:
      value << wxDataViewIconText(wxString::FromUTF8(lesson.title),
                                  icons_[lesson.ImageIndex() + (Watched(row) ? 2 : 0)]);
      break;
    case kVideoPage:
      value = wxString::FromUTF8(lesson.videoPage);
      break;
    case kWorkbookPage:
      value = wxString::FromUTF8(lesson.workbookPage);
      break;
    case kDocument:
      value = wxString::FromUTF8(lesson.document);
      break;
    default:
      break;
  }
}

}  // namespace corvanta::forms
