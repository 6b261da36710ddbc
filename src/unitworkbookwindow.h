#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <exception>
#include <functional>
#include <memory>

#include "pageview/pageview.h"

class wxButton;
class wxPanel;

namespace corvanta {
namespace forms {
class PlacementWatch;
}

// What the workbook window needs from whoever creates it.
struct WorkbookWindowSetup {
  // The main window: the workbook window belongs to it and stands level with
  // it, as tall as its outer frame.
  wxTopLevelWindow* owner = nullptr;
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
class TfrmWkbkWindow : public wxFrame {
 public:
  TfrmWkbkWindow();
  ~TfrmWkbkWindow() override;
  void Construct(WorkbookWindowSetup setup);

  std::unique_ptr<PageView> WbBrwsrWkbk;
  wxPanel* Panel1 = nullptr;
  wxButton* BBtnHide = nullptr;

  // Going from hidden to shown, the window first moves onto the monitor of
  // the active window when it stands on another one. It opens once its page
  // view shows the page last asked for (at most kPageWaitMs later), so that
  // it never opens on an empty view or on the page of a lesson gone by.
  bool Show(bool show = true) override;
  // Shown, or to be shown as soon as its page is there: what the program
  // last asked of it.
  bool IsShownOrOpening() const { return IsShown() || opening_; }
  static constexpr int kPageWaitMs = 2000;

  void BBtnHideClick();
  void FormCreate();
  void FormClose();

 private:
  void Place();

  void Open();

  WorkbookWindowSetup setup_;
  std::unique_ptr<forms::PlacementWatch> placement_;
  bool opening_ = false;
  wxTimer pageWait_;
};

extern TfrmWkbkWindow* frmWkbkWindow;

// Creates frmWkbkWindow; frmWkbkWindow names the window from before its
// construction begins and is cleared again when construction fails.
void CreateWorkbookWindow(WorkbookWindowSetup setup);

}  // namespace corvanta
