#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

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
  // It opens where the program was started (the home folder, from the menu).
  gchar* here = g_get_current_dir();
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), here);
  g_free(here);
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

bool HasFocusIn(wxTopLevelWindow* window, wxWindow* control) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window->GetHandle()));
  return focus != nullptr && focus == control->GetHandle();
}

namespace {

bool IsPageView(GtkWidget* widget) {
  return widget != nullptr && std::string_view(G_OBJECT_TYPE_NAME(widget)) == "WebKitWebView";
}

// The newest key or button press the display has seen (X11 only).
guint32 LastUserTime(GtkWidget* widget) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  return GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_user_time(display) : 0;
}

}  // namespace

void TabOutOfPageViews(wxTopLevelWindow* window) {
  // WebKitGTK hands the focus on by itself when Tab leaves a page's last
  // link, and then passes the same key back as unhandled, which would move
  // the focus a second time and skip a control. The second move, for a key
  // pressed before the page view gave the focus away, is dropped.
  GObject* top = G_OBJECT(window->GetHandle());
  auto* gaveAwayAt = new guint32(0);
  g_object_set_data_full(top, "courseware-page-view-gave-focus", gaveAwayAt,
                         [](gpointer data) { delete static_cast<guint32*>(data); });
  g_signal_connect(top, "set-focus", G_CALLBACK(+[](GtkWindow* w, GtkWidget* next, guint32* at) {
                     GtkWidget* before = gtk_window_get_focus(w);
                     if (IsPageView(before) && next != before) *at = LastUserTime(before);
                   }),
                   gaveAwayAt);
  g_signal_connect(top, "move-focus", G_CALLBACK(+[](GtkWindow* w, GtkDirectionType, guint32* at) {
                     GdkEvent* event = gtk_get_current_event();
                     if (event == nullptr) return;
                     if (event->type == GDK_KEY_PRESS && *at != 0 && event->key.time <= *at) {
                       g_signal_stop_emission_by_name(w, "move-focus");
                     }
                     *at = 0;
                     gdk_event_free(event);
                   }),
                   gaveAwayAt);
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

void SetResizable(wxTopLevelWindow* window, bool resizable) {
  // wxWidgets fixes a window without a resize border through GTK's own
  // flag and equal minimum and maximum sizes; both are lifted here.
  window->SetSizeHints(resizable ? wxDefaultSize : window->GetSize(),
                       resizable ? wxDefaultSize : window->GetSize());
  gtk_window_set_resizable(GTK_WINDOW(window->GetHandle()), resizable);
}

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

namespace {

// The window manager's frame around `window` (left, right, top, bottom), as
// it last reported it; nothing when it has reported none (not yet framed,
// or no such window manager).
std::optional<std::array<long, 4>> FrameExtents(GdkWindow* window) {
  GdkDisplay* display = gdk_window_get_display(window);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  gdk_x11_display_error_trap_push(display);
  const int status =
      XGetWindowProperty(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(window),
                         gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS"), 0, 4,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data);
  gdk_x11_display_error_trap_pop_ignored(display);
  std::optional<std::array<long, 4>> extents;
  if (status == Success && data != nullptr && type == XA_CARDINAL && format == 32 && count == 4) {
    const auto* e = reinterpret_cast<const long*>(data);
    if (e[0] != 0 || e[1] != 0 || e[2] != 0 || e[3] != 0) extents = {e[0], e[1], e[2], e[3]};
  }
  if (data != nullptr) XFree(data);
  return extents;
}

}  // namespace

std::optional<wxRect> DesktopFrame(wxTopLevelWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
  if (gdk == nullptr) return {};
  GdkDisplay* display = gdk_window_get_display(gdk);
  if (!GDK_IS_X11_DISPLAY(display)) return window->GetRect();
  const std::optional<std::array<long, 4>> extents = FrameExtents(gdk);
  if (!extents) return {};
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  XWindowAttributes attributes;
  int left = 0, top = 0;
  Window child = None;
  gdk_x11_display_error_trap_push(display);
  const bool known = XGetWindowAttributes(x, GDK_WINDOW_XID(gdk), &attributes) != 0 &&
                     attributes.map_state == IsViewable &&
                     XTranslateCoordinates(x, GDK_WINDOW_XID(gdk), DefaultRootWindow(x), 0, 0,
                                           &left, &top, &child) != 0;
  gdk_x11_display_error_trap_pop_ignored(display);
  if (!known) return {};
  const auto [l, r, t, b] = *extents;
  return wxRect(left - static_cast<int>(l), top - static_cast<int>(t),
                attributes.width + static_cast<int>(l + r),
                attributes.height + static_cast<int>(t + b));
}

void AfterFirstSight(wxTopLevelWindow* window, std::function<void()> then) {
  // Shown is not yet seen: the window manager maps the window after its
  // own work, and the window then draws. The call waits for the map, and
  // then for an idle moment, which comes after the drawing (GTK draws at a
  // higher priority).
  auto* call = new std::function<void()>(std::move(then));
  auto whenIdle = [](gpointer data) -> gboolean {
    std::unique_ptr<std::function<void()>> once(static_cast<std::function<void()>*>(data));
    (*once)();
    return G_SOURCE_REMOVE;
  };
  GtkWidget* top = window->GetHandle();
  if (gtk_widget_get_mapped(top)) {
    g_idle_add(whenIdle, call);
    return;
  }
  struct Pending {
    std::function<void()>* call;
    GSourceFunc whenIdle;
  };
  g_signal_connect_data(
      top, "map-event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, Pending* pending) -> gboolean {
        g_idle_add(pending->whenIdle, std::exchange(pending->call, nullptr));
        g_signal_handlers_disconnect_by_data(widget, pending);
        return FALSE;
      }),
      new Pending{call, whenIdle},
      [](gpointer data, GClosure*) {
        auto* pending = static_cast<Pending*>(data);
        delete pending->call;  // never mapped: never called
        delete pending;
      },
      GConnectFlags(0));
}

bool WindowsPageEngine() { return false; }

}  // namespace corvanta::forms
