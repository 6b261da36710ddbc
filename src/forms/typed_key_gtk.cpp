#include <gdk/gdk.h>

#include "forms/typed_key.h"

namespace corvanta::forms {

wxChar TypedCharacter(const wxKeyEvent& event) {
  // GTK's key value is the one the layout gives with the modifiers held.
  return static_cast<wxChar>(gdk_keyval_to_unicode(event.GetRawKeyCode()));
}

}  // namespace corvanta::forms
