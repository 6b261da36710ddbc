#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "forms/frames.h"

namespace corvanta::forms {

double LayoutScale(wxWindow* window) {
  // The desktop's text size is the font resolution (Xft.dpi, the text
  // scaling factor of GNOME's settings, GDK_DPI_SCALE), 96 when normal.
  GdkScreen* screen = gtk_widget_get_screen(window->GetHandle());
  const double resolution = screen != nullptr ? gdk_screen_get_resolution(screen) : -1;
  return resolution > 96.0 ? resolution / 96.0 : 1.0;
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

void SetResizable(wxTopLevelWindow* window, bool resizable) {
  // wxWidgets fixes a window without a resize border through GTK's own
  // flag and equal minimum and maximum sizes; both are lifted here.
  window->SetSizeHints(resizable ? wxDefaultSize : window->GetSize(),
                       resizable ? wxDefaultSize : window->GetSize());
  gtk_window_set_resizable(GTK_WINDOW(window->GetHandle()), resizable);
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

}  // namespace corvanta::forms
