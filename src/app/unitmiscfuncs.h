#pragma once

// Routines that both windows share: the program's boxes and handing files
// and links to the desktop.
#include <string>

#include "platform/shell_open.h"

namespace corvanta {

enum class BoxIcon { kNone, kError };

// The program's message box: `text` beside the icon, wrapped to at most half
// the screen's width, and one "OK" that is also the default and the cancel
// button; centred on the screen and modal to every window of the program.
// Returns when the user has dismissed it.
void ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon);

// The message box titled "Error", with the error icon.
void ShowErrorMessage(const std::string& text);

// One request to the desktop to open a file or a link, with its default
// application; texts of any length are handed over whole.
platform::OpenResult ShellOpenFile(platform::DesktopShell& shell, const std::string& fileOrLink);

// Opens a link in the user's browser, once the events already waiting have
// run to their end; a refusal is reported in the error box. A link that one
// of those events asks for (a second click, a page's request for a new
// window) is therefore opened, and reported, before this one.
void OpenWebPage(platform::DesktopShell& shell, const std::string& link);

}  // namespace corvanta
