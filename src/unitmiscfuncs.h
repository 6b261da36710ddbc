#pragma once

// Routines that both windows share: the error box and handing files and
// links to the desktop.
#include <cstdint>
#include <string>

class wxWindow;

namespace corvanta {

enum class BoxIcon { kNone, kError };

// The program's message box: `text` beside the icon, wrapped to at most half
// the screen's width, and one "OK" that is also the default and the cancel
// button; centred on the screen and modal to every window of the program.
// Returns when the user has dismissed it.
void ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon);

// Shows a modal box titled "Error" with the error icon, `text` wrapped to at
// most half the screen's width and one "OK" button, centred on the screen;
// returns when the user has dismissed it. No other window of the program
// takes input meanwhile.
void ShowErrorMessage(const std::string& text);

// How the opened application shows its window (SW_SHOWDEFAULT).
inline constexpr int kShowDefault = 10;

// One open request to the desktop for a file or link; returns the result
// code unchanged: above 32 when accepted. Parameters and directory are
// handed on where the platform takes them; every caller passes "".
std::uint32_t ShellOpenFile(const std::string& fileOrLink, const std::string& parameters,
                            const std::string& directory, int showCommand, wxWindow* owner);

// Opens a link in the user's browser; a refusal is reported in the error box.
void OpenWebPage(const std::string& link);

}  // namespace corvanta
