#include "application.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>

#include "core/error.h"
#include "core/messages.h"
#include "forms/toolkit.h"
#include "unitmain.h"
#include "unitmiscfuncs.h"
#include "unitworkbookwindow.h"

namespace corvanta {
namespace {
TApplication* theApplication = nullptr;
}

TApplication& Application() { return *theApplication; }

TApplication::TApplication(PageViewFactory pageViews) : pageViews_(std::move(pageViews)) {
  theApplication = this;
}

std::string DescribeError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Error& e) {
    return e.details().empty() ? e.what() : std::string(e.what()) + "\n\n" + e.details();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return std::string(kUnknownErrorMessage);
  }
}

bool TApplication::OnInit() {
  SetAppName("corvanta-courseware");
  SetAppDisplayName(wxString::FromUTF8(std::string(kApplicationTitle)));
  SetExitOnFrameDelete(false);
  try {
    CreateWindows();
  } catch (...) {
    // A window that cannot be built (no web engine, say) ends start-up.
    ShowMessageBox(std::string(kStartupErrorCaption), DescribeError(std::current_exception()),
                   BoxIcon::kError);
    return false;  // wxEntry then gives -1, which RunApplication turns into 1
  }
  return true;
}

void TApplication::CreateWindows() {
  auto reportError = [this](std::exception_ptr error) { ShowApplicationError(error); };
  CreateMainWindow(
      {pageViews_, shell_, COURSEWARE_WEBSITE, [this] { RequestQuit(); }, reportError});
  TfrmMain* main = frmMain;
  CreateWorkbookWindow({main, pageViews_, [this] { WorkbookClosed(); },
                        [shell = shell_](const std::string& url) { OpenWebPage(*shell, url); },
                        reportError});
  main->SetWorkbookWindow(frmWkbkWindow);
}

void TApplication::WorkbookClosed() {
  if (frmMain != nullptr) frmMain->WorkbookClosed();
}

int TApplication::OnRun() {
  // The end of the session ends the program without asking, as closing the
  // main window does; a box that is open then goes without an answer.
  // (Until now the signals ended the process at once.)
  forms::OnSessionEnd([this] {
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* box = dynamic_cast<wxDialog*>(window); box != nullptr && box->IsModal()) {
        box->EndModal(wxID_CANCEL);
      }
    }
    RequestQuit();
  });
  // The loop shows the main window, whether or not a quit request waits.
  frmMain->Show();
  if (quitTakenBeforeLoop_) CallAfter(&TApplication::TakeQuitRequest);
  return wxApp::OnRun();
}

void TApplication::RequestQuit() { CallAfter(&TApplication::TakeQuitRequest); }

void TApplication::TakeQuitRequest() {
  if (GetMainLoop() == nullptr) {
    // Taken by a modal box's loop before the message loop exists: keep it
    // for the message loop.
    quitTakenBeforeLoop_ = true;
    return;
  }
  EndMessageLoop();
}

void TApplication::EndMessageLoop() { GetMainLoop()->ScheduleExit(0); }

void TApplication::ShowApplicationError(std::exception_ptr error) {
  wxWindow* focus = wxWindow::FindFocus();
  ShowMessageBox(std::string(kApplicationTitle), ApplicationErrorText(DescribeError(error)),
                 BoxIcon::kError);
  if (focus != nullptr) focus->SetFocus();
}

bool TApplication::OnExceptionInMainLoop() {
  ShowApplicationError(std::current_exception());
  return true;
}

void TApplication::OnUnhandledException() {
  ShowMessageBox(std::string(kStartupErrorCaption), DescribeError(std::current_exception()),
                 BoxIcon::kError);
}

int RunApplication(int argc, char** argv, PageViewFactory pageViews) {
  auto* app = new TApplication(std::move(pageViews));
  wxApp::SetInstance(app);
  const int loopResult = wxEntry(argc, argv);
  // wxEntry gives -1 when start-up failed; every ordinary end is 0.
  return loopResult == 0 ? 0 : 1;
}

}  // namespace corvanta
