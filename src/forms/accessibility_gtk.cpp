#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/window.h>

#include "forms/accessibility.h"

namespace corvanta::forms {

void LabelFor(wxWindow* label, wxWindow* control) {
  // wxWidgets makes the label's access key lead to the control's outer
  // widget; for a list that is the scrolled window around the list itself,
  // which passes the focus on.
  GtkWidget* target = control->GetHandle();
  if (auto* list = dynamic_cast<wxDataViewCtrl*>(control)) {
    target = list->GtkGetTreeView();
    g_signal_connect(control->GetHandle(), "mnemonic-activate",
                     G_CALLBACK(+[](GtkWidget*, gboolean, GtkWidget* tree) -> gboolean {
                       gtk_widget_grab_focus(tree);
                       return TRUE;
                     }),
                     target);
  }
  // Screen readers find the name on the control itself.
  AtkObject* named = gtk_widget_get_accessible(target);
  AtkObject* naming = gtk_widget_get_accessible(label->GetHandle());
  atk_object_set_name(named, gtk_label_get_text(GTK_LABEL(label->GetHandle())));
  atk_object_add_relationship(named, ATK_RELATION_LABELLED_BY, naming);
  atk_object_add_relationship(naming, ATK_RELATION_LABEL_FOR, named);
}

void SetAccessibleName(wxWindow* window, const std::string& name) {
  atk_object_set_name(gtk_widget_get_accessible(window->GetHandle()), name.c_str());
}

void SetRowDescription(wxDataViewCtrl* list, unsigned row, const std::string& description) {
  // The tree view's accessible keeps a cell's object while its row lives;
  // asking for it makes it now, so that it has the description whenever a
  // screen reader comes.
  AtkObject* table = gtk_widget_get_accessible(list->GtkGetTreeView());
  if (table == nullptr || !ATK_IS_TABLE(table)) return;
  AtkObject* cell = atk_table_ref_at(ATK_TABLE(table), static_cast<gint>(row), 0);
  if (cell == nullptr) return;
  // The row's first cell holds its picture and its title: the title's
  // reader takes the description too.
  atk_object_set_description(cell, description.c_str());
  for (gint i = 0; i < atk_object_get_n_accessible_children(cell); ++i) {
    if (AtkObject* part = atk_object_ref_accessible_child(cell, i)) {
      atk_object_set_description(part, description.c_str());
      g_object_unref(part);
    }
  }
  g_object_unref(cell);
}

}  // namespace corvanta::forms
