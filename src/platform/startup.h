#pragma once

namespace corvanta::platform {

// How the program was asked to show its main window when it was started:
// Windows hands every program a show command (a shortcut set to "Maximised",
// `start /max`); other systems hand none.
enum class StartupShow { kNormal, kMaximized, kMinimizedNoActivate };
StartupShow StartupShowCommand();

// Names the calling thread, as the system's tools (ps, top, a debugger) show
// it: a few lowercase letters.
void NameThisThread(const char* name);

}  // namespace corvanta::platform
