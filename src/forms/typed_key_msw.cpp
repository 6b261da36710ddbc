#include <windows.h>

#include "forms/typed_key.h"

namespace corvanta::forms {

wxChar TypedCharacter(const wxKeyEvent& event) {
  const auto key = static_cast<UINT>(event.GetRawKeyCode());
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return event.GetUnicodeKey();
  WCHAR typed[4] = {};
  // (Flag 4: the keyboard's state, a dead key waiting say, is left as it is.)
  const int count = ToUnicode(key, MapVirtualKeyW(key, MAPVK_VK_TO_VSC), state, typed, 4, 4);
  return count == 1 ? static_cast<wxChar>(typed[0]) : 0;
}

}  // namespace corvanta::forms
