// Kept apart: X11's headers define macros (None, Status, ...) that clash with
// other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <string>
#include <vector>

namespace corvanta::testing {

namespace {

Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// The widget must already be realised: before that GTK has no GdkWindow for it, and so no X id to
// read.
Window XId(wxWindow* window) { return GDK_WINDOW_XID(gtk_widget_get_window(window->GetHandle())); }

// A property of CARDINAL or WINDOW values, as the window manager set it.
std::vector<unsigned long> Values(Window window, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  // The length 1024 counts 32-bit units, so at most 1024 values come back; a property that is
  // missing or of another type yields an empty vector.
  if (XGetWindowProperty(XDisplay(), window, XInternAtom(XDisplay(), name, False), 0, 1024, False,
                         type, &actual, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands over format 32 data as an array of C longs, even where a long has 64 bits, so
    // reading it as 32-bit integers would split the values.
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    values.assign(v, v + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

}  // namespace

// Decimal, the same form StackingOrder() uses, so the two can be compared as strings.
std::string XWindowId(wxWindow* window) { return std::to_string(XId(window)); }

wxRect ClearButtonOf(wxWindow* searchField) {
  GtkWidget* widget = searchField->GetHandle();
  if (!GTK_IS_ENTRY(widget)) return {};
  GtkEntry* entry = GTK_ENTRY(widget);
  if (gtk_entry_get_icon_storage_type(entry, GTK_ENTRY_ICON_SECONDARY) == GTK_IMAGE_EMPTY) {
    return {};
  }
  GdkRectangle area{};
  gtk_entry_get_icon_area(entry, GTK_ENTRY_ICON_SECONDARY, &area);
  if (area.width <= 0 || area.height <= 0) return {};
  // The icon's area is relative to the field, so the field's screen position is added.
  const wxPoint origin = searchField->GetScreenPosition();
  return {origin.x + area.x, origin.y + area.y, area.width, area.height};
}

wxRect XFrame(wxWindow* window) {
  XSync(XDisplay(), False);
  const Window id = XId(window);
  const std::vector<unsigned long> extents = Values(id, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  XWindowAttributes attributes;
  if (extents.size() != 4 || !XGetWindowAttributes(XDisplay(), id, &attributes)) return {};
  int x = 0, y = 0;
  Window child = 0;
  // The attributes' own x and y are relative to the parent, which may be the window manager's
  // frame, so the client's origin is translated to the root window instead.
  XTranslateCoordinates(XDisplay(), id, DefaultRootWindow(XDisplay()), 0, 0, &x, &y, &child);
  const auto left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
  const auto top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
  // A 570 x 497 client at (10, 40) with extents left 1, right 1, top 30, bottom 1 gives (9, 10),
  // 572 x 528.
  return {x - left, y - top, attributes.width + left + right, attributes.height + top + bottom};
}

bool XViewable(wxWindow* window) {
  XSync(XDisplay(), False);
  XWindowAttributes attributes;
  // IsViewable also requires every ancestor to be mapped, so a mapped window inside an unmapped
  // frame counts as not shown.
  return XGetWindowAttributes(XDisplay(), XId(window), &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::vector<std::string> StackingOrder() {
  XSync(XDisplay(), False);
  std::vector<std::string> order;
  for (const unsigned long id :
       Values(DefaultRootWindow(XDisplay()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
    order.push_back(std::to_string(id));
  }
  return order;
}

}  // namespace corvanta::testing
