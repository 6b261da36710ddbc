#include <gtk/gtk.h>
#include <wx/dataview.h>

#include "forms/listcursor.h"

namespace corvanta::forms {

void FocusWithoutSelecting(wxDataViewCtrl* list) {
  GtkTreeView* view = GTK_TREE_VIEW(list->GtkGetTreeView());
  GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
  // In multiple-selection mode the tree view only places its cursor when it
  // takes the focus; switching back keeps the (empty) selection.
  const GtkSelectionMode mode = gtk_tree_selection_get_mode(selection);
  gtk_tree_selection_set_mode(selection, GTK_SELECTION_MULTIPLE);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  gtk_tree_selection_set_mode(selection, mode);
}

void PutCursorOn(wxDataViewCtrl* list, unsigned row) {
  // GTK selects the row it moves the cursor to, unless the list takes no
  // selection at all for that moment.
  GtkTreeView* view = GTK_TREE_VIEW(list->GtkGetTreeView());
  GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
  const GtkSelectionMode mode = gtk_tree_selection_get_mode(selection);
  gtk_tree_selection_set_mode(selection, GTK_SELECTION_NONE);
  GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<gint>(row), -1);
  gtk_tree_view_set_cursor(view, path, nullptr, FALSE);
  gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
  gtk_tree_path_free(path);
  gtk_tree_selection_set_mode(selection, mode);
}

int CursorRow(wxDataViewCtrl* list) {
  GtkTreePath* path = nullptr;
  gtk_tree_view_get_cursor(GTK_TREE_VIEW(list->GtkGetTreeView()), &path, nullptr);
  if (path == nullptr) return -1;
  const int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

}  // namespace corvanta::forms
