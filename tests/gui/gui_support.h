#pragma once

#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/geometry.h"
#include "event_wait.h"
#include "platform/shell_open.h"

namespace corvanta::testing {

// The test program's application object: the tests create the windows
// themselves and run inside its message loop.
// A desktop that opens nothing and notes what it was asked to open; it
// accepts or refuses as it is told.
class RecordingShell final : public platform::DesktopShell {
 public:
  platform::OpenResult Open(const std::string& target) override {
    opened.push_back(target);
    if (onOpen) onOpen(target);
    return answer;
  }
  std::vector<std::string> opened;
  platform::OpenResult answer;
  std::function<void(const std::string&)> onOpen;
};

// The test program's application object: the tests create the windows
// themselves and run inside its message loop. Its desktop only records.
class GuiTestApp : public TApplication {
 public:
  GuiTestApp();
  ~GuiTestApp() override;
  bool OnInit() override;
  int OnRun() override;
  int Result() const { return result_; }
  // How often the message loop would have stopped on a quit request.
  int QuitsTaken() const { return quitsTaken_; }
  int LastExitCode() const { return lastExitCode_; }
  // How often the workbook window has closed itself.
  int WorkbookCloses() const { return workbookCloses_; }
  RecordingShell& Desktop() { return desktop_; }

 protected:
  void EndMessageLoop(int exitCode) override {
    ++quitsTaken_;
    lastExitCode_ = exitCode;
  }
  void WorkbookClosed() override {
    ++workbookCloses_;
    TApplication::WorkbookClosed();
  }

 private:
  RecordingShell desktop_;
  std::string stateFolder_;
  int result_ = 1;
  int quitsTaken_ = 0;
  int lastExitCode_ = 0;
  int workbookCloses_ = 0;
};

GuiTestApp& TestApp();

// Handles the events that are waiting, and those that arrive within `ms`.
void Settle(int ms = 200);

// A box of the program's, as the user saw it.
struct SeenBox {
  std::string title;
  std::string text;
  bool anyProgramWindowShown = false;  // besides the box itself
};

// A box's text with the line breaks of its wrapping taken out again.
std::string Unwrapped(std::string text);

// Runs `action`, dismissing with OK every message box it shows (also boxes
// shown while `action` is still running), and returns what they said.
std::vector<SeenBox> DismissingBoxes(const std::function<void()>& action, int waitMs = 0);

// The two windows of the program, made in a course folder (the working
// directory for their lifetime) and destroyed afterwards.
class ProgramWindows {
 public:
  explicit ProgramWindows(const std::filesystem::path& course);
  ~ProgramWindows();
  // Shows the main window as the message loop would, and waits until the
  // desktop has placed it.
  void ShowMain();

 private:
  std::filesystem::path oldDir_;
};

std::string CourseFixture(const std::string& name);

// The page engine the windows made from now on show their pages with:
// WebKitGTK as the program uses it on Linux, or WebKitGTK as Windows'
// engine works (its scripts run after each load, no page messages, the
// program asking the page for its reports), with what Internet Explorer
// 11 lacks taken away from every page.
enum class Engine { kWebKit, kWindows };
void UseEngine(Engine engine);
const char* EngineName(Engine engine);

// A page view that works as Windows' engine does, before the profile of
// what IE 11 lacks is added: WebKitGTK's own view with its scripts after
// each load (the GUI tests), or the very C++ the Windows build shows its
// pages with, the toolkit's web view, here on WebKitGTK (the toolkit view
// tests). Each test program links one of the two.
std::unique_ptr<PageView> WindowsPathPageView(wxWindow* parent);

// A layout rectangle as the program puts it on this desktop.
wxRect Scaled(const Rect& design);
int Scaled(int design);

// The lesson list's item for a row.
wxDataViewItem RowItem(int row);

// Clicks a button as the keyboard or mouse would reach its handler.
void Click(wxWindow* button);

// Runs a desktop tool (xdotool, wmctrl) with its arguments, without a shell;
// returns its exit code.
int RunTool(const std::vector<std::string>& argv);

// The X window id of a top-level window, for the desktop tools.
std::string XWindowId(wxWindow* window);

// A top-level window's outer frame as the window manager reports it (the
// window's place and size, and _NET_FRAME_EXTENTS); empty before it is
// framed.
wxRect XFrame(wxWindow* window);

// What the screen shows in `rect` (screen pixels).
wxImage ScreenImage(const wxRect& rect);

// Whether the X server shows the window now (mapped, not minimised).
bool XViewable(wxWindow* window);

// The X ids of the managed windows from bottom to top, as the window manager
// stacks them.
std::vector<std::string> StackingOrder();

// Clicks the lesson list's row with the real mouse.
void ClickRow(int row, bool withControl = false);

// Where a search field's clear button is on the screen; empty while the
// field does not show it.
wxRect ClearButtonOf(wxWindow* searchField);

// The desktop's input reaches the window in the order it was sent: a
// harmless key is sent after everything before it, and once the active
// main window has seen it, the clicks and keys sent earlier have been
// handled. False when it never came.
bool InputHandled();

// Runs a script in the main window's page and waits until it has run: its
// answer, or none when it failed or never came.
std::optional<std::string> RunInPage(const std::string& script);

}  // namespace corvanta::testing
