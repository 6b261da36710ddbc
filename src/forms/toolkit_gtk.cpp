#include <glib-unix.h>
#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "forms/toolkit.h"

namespace corvanta::forms {

double LayoutScale(wxWindow* window) {
  // The desktop's text size is the font resolution (Xft.dpi, the text
  // scaling factor of GNOME's settings, GDK_DPI_SCALE), 96 when normal.
  GdkScreen* screen = gtk_widget_get_screen(window->GetHandle());
  const double resolution = screen != nullptr ? gdk_screen_get_resolution(screen) : -1;
  return resolution > 96.0 ? resolution / 96.0 : 1.0;
}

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

}  // namespace corvanta::forms

namespace corvanta::forms {

void SetResizable(wxTopLevelWindow* window, bool resizable) {
  // wxWidgets fixes a window without a resize border through GTK's own
  // flag and equal minimum and maximum sizes; both are lifted here.
  window->SetSizeHints(resizable ? wxDefaultSize : window->GetSize(),
                       resizable ? wxDefaultSize : window->GetSize());
  gtk_window_set_resizable(GTK_WINDOW(window->GetHandle()), resizable);
}

}  // namespace corvanta::forms

namespace corvanta::forms {

void OnSessionEnd(std::function<void()> end) {
  // GLib turns the signals into events of the main loop, where it is safe
  // to act on them.
  static std::function<void()> handler;
  handler = std::move(end);
  for (const int signal : {SIGTERM, SIGHUP}) {
    g_unix_signal_add(
        signal,
        [](gpointer) -> gboolean {
          handler();
          return G_SOURCE_CONTINUE;
        },
        nullptr);
  }
}

}  // namespace corvanta::forms
