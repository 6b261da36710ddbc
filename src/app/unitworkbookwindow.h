#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <exception>
#include <functional>
#include <memory>

#include "app/workbookview.h"
#include "pageview/pageview.h"

class wxButton;
class wxPanel;

namespace corvanta::forms {
class FrameWait;
}

namespace corvanta {
// What the workbook window needs from whoever creates it.
struct WorkbookWindowSetup {
  // The main window: the workbook window stands level with it, as tall as
  // its outer frame, as it was when the workbook window was made.
  wxTopLevelWindow* owner = nullptr;
  // Calls its argument once the desktop has framed and placed the main
  // window (at once where it already has): under X11 its top and outer
  // height are known only then.
  std::function<void(std::function<void()>)> afterOwnerPlaced;
  PageViewFactory pageViews;
  // The window closed itself (its own button, the close box, Alt+F4).
  std::function<void()> closed;
  // A page asks for a new window.
  std::function<void(const std::string& url)> newWindow;
  // Reports an error that a handler raised and nothing dealt with.
  std::function<void(std::exception_ptr)> reportError;
};

// The second window: the chosen lesson's workbook page, beside the main
// window. Closing it only hides it.
class TfrmWkbkWindow : public wxFrame, public WorkbookView {
 public:
  TfrmWkbkWindow();
  ~TfrmWkbkWindow() override;
  void Construct(WorkbookWindowSetup setup);

  std::unique_ptr<PageView> WbBrwsrWkbk;
  wxPanel* Panel1 = nullptr;
  wxButton* BBtnHide = nullptr;

  // Going from hidden to shown, the window stands where it stood when it was
  // hidden, at the same size (where the program put it, before it was first
  // shown), first moved onto the monitor of the active window when it stands
  // on another one. It opens once its page view shows the page last asked
  // for (at most kPageWaitMs later), so that it never opens on an empty view
  // or on the page of a lesson gone by.
  bool Show(bool show = true) override;

  // The main window was minimised (true) or restored: a shown workbook
  // window goes and comes back with it.
  void OwnerIconized(bool iconized) override;
  // Shown, or to be shown as soon as its page is there: what the program
  // last asked of it.
  bool IsShownOrOpening() const override { return IsShown() || opening_; }
  void ShowPage(const std::string& absolutePath) override { WbBrwsrWkbk->Navigate(absolutePath); }
  void ShowWorkbook(bool show) override { Show(show); }
  static constexpr int kPageWaitMs = 2000;
  // Shown, and waiting for the desktop to frame it before it is placed
  // again; nothing moves it after that.
  bool AwaitingFrame() const;

  void BBtnHideClick();
  void FormCreate();
  void FormClose();

 private:
  // Beside the main window, against the right edge of the primary screen.
  void Place();
  void Open();
  // Once the desktop has framed the window just shown: its place again,
  // now that its outer size is known.
  void PlaceWhenFramed();
  void LateLook();
  // Moves and sizes the window by the difference between the frame the
  // desktop reports and place_.
  void CorrectPlace();

  WorkbookWindowSetup setup_;
  wxRect place_;  // the outer frame the window shows in
  bool shownOnce_ = false;
  bool wantShown_ = false;                    // what the program last asked of the window
  std::unique_ptr<forms::FrameWait> framed_;  // shown; the desktop is to frame it
  bool iconizedWithOwner_ = false;
  bool opening_ = false;
  wxTimer pageWait_;
  wxTimer lateLook_;  // after the placing, one more look at the frame
  static constexpr int kLateLookMs = 400;
};

extern TfrmWkbkWindow* frmWkbkWindow;

// Creates frmWkbkWindow; frmWkbkWindow names the window from before its
// construction begins and is cleared again when construction fails.
void CreateWorkbookWindow(WorkbookWindowSetup setup);

}  // namespace corvanta
