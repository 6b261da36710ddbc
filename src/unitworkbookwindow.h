#pragma once

#include <wx/frame.h>

#include <memory>

#include "pageview/pageview.h"

class wxButton;
class wxPanel;

namespace corvanta {
namespace forms {
class PlacementWatch;
}

// The second window: the chosen lesson's workbook page, beside the main
// window. Closing it only hides it.
class TfrmWkbkWindow : public wxFrame {
 public:
  TfrmWkbkWindow();
  void Construct(wxWindow* owner);

  std::unique_ptr<PageView> WbBrwsrWkbk;
  wxPanel* Panel1 = nullptr;
  wxButton* BBtnHide = nullptr;

  // Going from hidden to shown, the window first moves onto the monitor of
  // the active window when it stands on another one.
  bool Show(bool show = true) override;

  void BBtnHideClick();
  void FormCreate();
  void FormClose();

  // How many times FormClose has run (the tests count it).
  int CloseCount() const { return closeCount_; }

 private:
  void Place();
  std::unique_ptr<forms::PlacementWatch> placement_;
  int closeCount_ = 0;
};

extern TfrmWkbkWindow* frmWkbkWindow;

// Creates frmWkbkWindow; needs frmMain.
void CreateWorkbookWindow();

}  // namespace corvanta
