#pragma once

#include <wx/app.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "pageview/pageview.h"
#include "platform/shell_open.h"
#include "practice/bindings.h"
#include "store/course_store.h"

namespace corvanta {

// The application object: start-up in a fixed order, the quit request, the
// error box for errors no handler deals with, and the end of the program.
// How the program was asked to start, from its command line.
struct Launch {
  // Why the program cannot start on the course it was given; shown in a
  // box, and the program ends with exit code 2.
  std::string startupError;
  // No course was given and the working directory holds none: ask for one.
  bool askForCourse = false;
  // Each lesson's place, mark and practice settings are kept (not with
  // --no-progress).
  bool keepProgress = true;
  // The student's own keys, from the keys file.
  practice::Bindings bindings;
};

class TApplication : public wxApp {
 public:
  explicit TApplication(PageViewFactory pageViews, Launch launch = {});

  // Queues the request to end the program. It takes effect when the message
  // loop takes it from the queue, even when made before the loop runs, and
  // cannot be withdrawn.
  void RequestQuit();

  // Reports an error that an event handler raised and nothing handled: a
  // box with the title as caption, the error icon and one OK. The program
  // goes on and the focus returns to where it was.
  void ShowApplicationError(std::exception_ptr error);

  // Creates the two windows, the main window first, each given what it
  // needs of the program and of the other. Errors while a window is built
  // pass out.
  void CreateWindows();

  // The user's session ends (a log-off, a shutdown, SIGTERM): an open box
  // goes without an answer, the progress is written now, and the program
  // ends, as closing the main window ends it.
  void SessionEnds();

  // The page views and the desktop of windows made from now on (the tests
  // use views that fail on purpose, and a desktop that records).
  void SetPageViewFactory(PageViewFactory pageViews) { pageViews_ = std::move(pageViews); }
  // The student's own keys for windows made from now on (the keys file's
  // are given at the launch).
  void SetBindings(practice::Bindings bindings) { launch_.bindings = std::move(bindings); }
  // Whether those views show pages as Windows' engine does (the tests of
  // that path on Linux).
  void SetWindowsPageEngine(bool windows) { windowsPageEngine_ = windows; }
  void SetDesktopShell(platform::DesktopShell& shell) { shell_ = &shell; }

  bool OnInit() override;
  int OnRun() override;

 protected:
  // Stops the message loop once it has taken the quit request; from a nested
  // loop (a modal box) the message loop stops when control returns to it.
  // The program then ends with `exitCode`.
  virtual void EndMessageLoop(int exitCode = 0);
  // The page views' engine cannot start: start-up has failed after all,
  // though the main window is on the screen. The box of a failed start-up,
  // then the end, with exit code 1.
  void EngineFailed(std::exception_ptr error);
  // The workbook window closed itself: the main window swaps its buttons.
  virtual void WorkbookClosed();
  bool OnExceptionInMainLoop() override;
  void OnUnhandledException() override;

 private:
  void TakeQuitRequest();

  PageViewFactory pageViews_;
  bool windowsPageEngine_;
  platform::DesktopShell* shell_ = &platform::TheDesktopShell();
  Launch launch_;
  bool quitTakenBeforeLoop_ = false;
  // Reads the catalogue; stopped and joined when the application ends.
  std::jthread loader_;
  std::unique_ptr<store::CourseStore> store_;
};

TApplication& Application();

// Runs the windows of the program; returns the exit code.
int RunApplication(const char* programName, Launch launch, PageViewFactory pageViews);

// The whole program, from its command line: --help, --version, the course
// argument and --ask, then the windows. Returns the exit code.
int RunProgram(int argc, char** argv, PageViewFactory pageViews);

// The message of an exception, for the boxes that report it.
std::string DescribeError(std::exception_ptr error);

}  // namespace corvanta
