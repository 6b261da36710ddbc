#include <windows.h>

#include "platform/startup.h"

namespace corvanta::platform {

StartupShow StartupShowCommand() {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  GetStartupInfoW(&info);
  if (!(info.dwFlags & STARTF_USESHOWWINDOW)) return StartupShow::kNormal;
  // Only these two are acted on; every other command shows the window as
  // it is.
  switch (info.wShowWindow) {
    case SW_SHOWMAXIMIZED:
      return StartupShow::kMaximized;
    case SW_SHOWMINNOACTIVE:
      return StartupShow::kMinimizedNoActivate;
    default:
      return StartupShow::kNormal;
  }
}

// Windows shows thread names to debuggers only, through an interface newer
// than the oldest Windows the program runs on.
void NameThisThread(const char*) {}

}  // namespace corvanta::platform
