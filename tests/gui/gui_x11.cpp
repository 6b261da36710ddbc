// Kept apart: X11's headers define macros (None, Status, ...) that clash with
// other headers.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include <string>

namespace corvanta::testing {

std::string XWindowId(wxWindow* window) {
  return std::to_string(GDK_WINDOW_XID(gtk_widget_get_window(window->GetHandle())));
}

}  // namespace corvanta::testing
