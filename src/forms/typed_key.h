#pragma once

// The character a key types, as a field would get it: with Shift and the
// keyboard's layout ("?" for Shift and "/" on a US keyboard, "?" for Shift
// and "ß" on a German one). The toolkit's key events before a field has
// seen them tell only the key ("/"). Each toolkit's answer is in a file of
// its own.
#include <wx/event.h>

namespace corvanta::forms {

// 0 for a key that types nothing (an arrow, F1, Shift alone).
wxChar TypedCharacter(const wxKeyEvent& event);

}  // namespace corvanta::forms
