#pragma once

// The desktop session the program runs in: readying the toolkit for the
// desktop, asking for a course folder, the desktop's page engine, and the
// end of the session. Each platform's answer is in a file of its own.
#include <functional>
#include <optional>
#include <string>

namespace corvanta::forms {

// Readies the toolkit before it starts: on Linux the X11 backend is
// preferred to Wayland wherever both are there, since only X11 lets the
// program place its two windows side by side. False when there is no
// desktop to show windows on. The desktop knows the program's windows by
// `appId` (WM_CLASS on X11, the app ID on Wayland), as its desktop entry is
// named.
bool PrepareToolkit(const char* appId);

// Asks the student for a folder in the desktop's own chooser. `refusal` says
// why a chosen folder will not do ("" or nothing when it will); the chooser
// then stays, shows the reason, and lets the student choose again. Nothing
// when the student cancels.
std::optional<std::string> AskForFolder(
    const std::string& title,
    const std::function<std::optional<std::string>(const std::string&)>& refusal);

// Whether the page views are Windows' page engine (Internet Explorer), which
// plays other formats and runs no scripts of its own in every page.
bool WindowsPageEngine();

// The end of the user's session (a log-off, a shutdown, and on Linux a plain
// `kill`: SIGTERM, SIGHUP, or Ctrl+C in its terminal: SIGINT), in one place.
// From the first line of the program on, it ends the process at once with exit code 0, whatever the
// program is doing (a box before any window, a catalogue being read): the
// program has written nothing yet.
void EndProcessOnSessionEnd();

// Once the message loop runs: the end of the session calls `end` on the
// user-interface thread instead, which saves what is to be saved before it
// returns (Windows may end the process then) and ends the program. Asked
// whether the session may end, the program agrees without asking the
// student.
void OnSessionEnd(std::function<void()> end);

}  // namespace corvanta::forms
