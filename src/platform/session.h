#pragma once

namespace corvanta::platform {

// From the first line of the program on, the end of the user's session (a
// log-off, a shutdown, a plain `kill`: SIGTERM and SIGHUP on POSIX systems)
// ends the process at once with exit code 0, whatever it is doing: waiting
// in a message box before any window is shown, or reading a catalogue. The
// program writes nothing, so nothing is lost. Once the message loop runs,
// the window layer takes the signals over and ends the program in order.
void EndProcessOnSessionEnd();

}  // namespace corvanta::platform
