#include <glib-unix.h>
#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "forms/toolkit.h"

namespace corvanta::forms {

bool PrepareToolkit(const char* appId) {
  g_set_prgname(appId);
  // Wayland does not let a program place its windows; XWayland does, so it
  // comes first, and Wayland serves where there is no X server.
  gdk_set_allowed_backends("x11,wayland");
  const char* x11 = g_getenv("DISPLAY");
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::optional<std::string> AskForFolder(
    const std::string& title,
    const std::function<std::optional<std::string>(const std::string&)>& refusal) {
  GtkWidget* chooser = gtk_file_chooser_dialog_new(
      title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel", GTK_RESPONSE_CANCEL,
      "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  std::optional<std::string> chosen;
  while (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (name == nullptr) continue;
    std::string folder = name;
    g_free(name);
    const std::optional<std::string> why = refusal(folder);
    if (!why || why->empty()) {
      chosen = std::move(folder);
      break;
    }
    // The chooser stays where the student was; the reason stands above it.
    GtkWidget* box =
        gtk_message_dialog_new(GTK_WINDOW(chooser), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                               GTK_BUTTONS_OK, "%s", why->c_str());
    gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(GTK_WINDOW(chooser)));
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
  }
  gtk_widget_destroy(chooser);
  // Let the chooser go from the screen before anything else shows.
  while (gtk_events_pending()) gtk_main_iteration();
  return chosen;
}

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
