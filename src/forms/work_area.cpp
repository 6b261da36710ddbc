/*
 * Finds the work area of the screen a window is on, or of display 0 for a null or unplaced window.
 */
#include "forms/work_area.h"

#include <wx/display.h>
#include <wx/window.h>

namespace corvanta::forms {

Rect WorkArea(wxWindow* window) {
  const int found = window != nullptr ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  const wxRect area =
      wxDisplay(found == wxNOT_FOUND ? 0U : static_cast<unsigned>(found)).GetClientArea();
  return {area.x, area.y, area.width, area.height};
}

}  // namespace corvanta::forms
