/*
 * Feeds the lesson list its cells on demand from the lesson table. A list row goes through shown_
 * to become a table row, while watched_ goes by table row and so outlasts a search. Refresh has to
 * follow a change of the table: it resizes watched_, with no lesson watched, and shows every
 * lesson.
 */
#include "forms/lessonlist.h"

#include <utility>

#include "forms/pictures.h"

namespace corvanta::forms {

LessonListModel::LessonListModel(const LessonTable& lessons)
    : wxDataViewVirtualListModel(0), lessons_(lessons) {
  // The order counts: GetValueByRow adds 2 to the picture's index for a watched lesson.
  icons_[0] = LoadPicture(Picture::kLessonViolet);
  icons_[1] = LoadPicture(Picture::kLessonGrey);
  icons_[2] = LoadPicture(Picture::kLessonVioletWatched);
  icons_[3] = LoadPicture(Picture::kLessonGreyWatched);
}

void LessonListModel::Refresh() {
  watched_.assign(lessons_.size(), false);
  shown_.ShowAll(lessons_.size());
  Reset(static_cast<unsigned>(lessons_.size()));
}

void LessonListModel::Show(std::optional<std::vector<std::size_t>> lessons) {
  if (lessons) {
    shown_.ShowOnly(std::move(*lessons));
  } else {
    shown_.ShowAll(lessons_.size());
  }
  Reset(static_cast<unsigned>(shown_.Count()));
}

std::optional<unsigned> LessonListModel::RowOf(std::size_t lesson) const {
  const std::optional<std::size_t> row = shown_.RowOf(lesson);
  if (!row) return std::nullopt;
  return static_cast<unsigned>(*row);
}

void LessonListModel::SetWatched(std::size_t lesson, bool watched) {
  if (lesson >= watched_.size() || watched_[lesson] == watched) return;
  watched_[lesson] = watched;
  // A lesson the search hides keeps its new mark in watched_ but has no row to redraw.
  if (const std::optional<unsigned> row = RowOf(lesson)) RowChanged(*row);
}

wxString LessonListModel::GetColumnType(unsigned column) const {
  return column == kTitle ? "wxDataViewIconText" : "string";
}

void LessonListModel::GetValueByRow(wxVariant& value, unsigned row, unsigned column) const {
  const std::optional<std::size_t> at = shown_.LessonAt(row);
  // A row with no lesson behind it leaves the value as it came.
  if (!at || *at >= lessons_.size()) return;
  const LessonEntry lesson = lessons_[*at];
  switch (column) {
    case kTitle:
      // ImageIndex() must be 0 or 1: with 1, a watched lesson takes icons_[3], the grey watched
      // one.
      value << wxDataViewIconText(wxString::FromUTF8(lesson.title),
                                  icons_[lesson.ImageIndex() + (Watched(*at) ? 2 : 0)]);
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
