/*
 * Builds the workbook window, a page view above a strip with one button, and holds back its
 * appearance until the requested page has loaded or a wait runs out. Construct must come first,
 * since the owner, page view and callbacks come from setup_. Show then either calls Open at once
 * or starts pageWait_, and the load report or the timer, whichever is first, calls Open. opening_
 * marks a show that is still pending, and hiding the window clears it.
 */
#include "unitworkbookwindow.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "core/geometry.h"
#include "core/messages.h"
#include "forms/layout.h"
#include "forms/pictures.h"
#include "forms/placementwatch.h"
#include "forms/toolkit.h"
#include "platform/paths.h"

namespace corvanta {

TfrmWkbkWindow* frmWkbkWindow = nullptr;

namespace layout = forms::workbook_window;

TfrmWkbkWindow::TfrmWkbkWindow() = default;
TfrmWkbkWindow::~TfrmWkbkWindow() = default;

void TfrmWkbkWindow::Construct(WorkbookWindowSetup setup) {
  setup_ = std::move(setup);
  // Owned by the main window: no taskbar entry of its own, kept above it,
  // and minimised and restored with it.
  Create(setup_.owner, wxID_ANY, wxString::FromUTF8(std::string(kWorkbookCaption)),
         wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_FRAME_STYLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT);
  SetIcons(forms::ApplicationIcons());
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  SetFont(setup_.owner->GetFont());
  const double scale = forms::LayoutScale(this);

  auto* column = new wxBoxSizer(wxVERTICAL);
  WbBrwsrWkbk = setup_.pageViews(this);
  WbBrwsrWkbk->OnNewWindow(setup_.newWindow);
  WbBrwsrWkbk->OnLoaded([this](const std::string&) {
    // Pages also load while nobody has asked for the window; without the opening_ test such a load
    // would show it.
    if (opening_ && WbBrwsrWkbk->RequestedPageLoaded()) Open();
  });
  pageWait_.SetOwner(this);
  // Opens even when the page has not loaded, so a slow page delays the window by kPageWaitMs at
  // most.
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { Open(); }, pageWait_.GetId());
  column->Add(WbBrwsrWkbk->Window(), 1, wxEXPAND);
  Panel1 = new wxPanel(this, wxID_ANY, wxDefaultPosition,
                       wxSize(-1, ScalePixels(layout::kPanel1Height, scale)));
  BBtnHide =
      new wxButton(Panel1, wxID_ANY, wxString::FromUTF8(WithAccessKey(kHideWorkbookButton, 'H')));
  const Rect button = ScaleRect(layout::kBBtnHide, scale);
  BBtnHide->SetSize(button.left, button.top, button.width, button.height);
  BBtnHide->SetBitmap(forms::LoadPicture(forms::Picture::kGlyphClosedBook));
  BBtnHide->SetBitmapMargins(ScalePixels(4, scale), 0);
  BBtnHide->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BBtnHideClick(); });
  column->Add(Panel1, 0, wxEXPAND);
  SetSizer(column);
  forms::TabOutOfPageViews(this);

  // The event is not skipped, so the default handler does not destroy the frame: the window is
  // only hidden and frmWkbkWindow stays valid. Hide comes back through Show(false), which also
  // cancels a pending opening.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    FormClose();
    Hide();
  });
  // Under X11 a window's frame is only known once the window manager has
  // framed it: while the first show settles, the placement is made again
  // from the main window's frame as it then stands.
  placement_ = std::make_unique<forms::PlacementWatch>(this, [this] { Place(); });
  try {
    FormCreate();
  } catch (...) {
    setup_.reportError(std::current_exception());
  }
}

void TfrmWkbkWindow::FormCreate() {
  Place();
  WbBrwsrWkbk->Navigate(platform::ExpandPath(".\\workbook\\welcome.htm"));
}

void TfrmWkbkWindow::Place() {
  const wxRect main = setup_.owner->GetRect();
  const int screenWidth = wxDisplay(static_cast<unsigned>(0)).GetGeometry().width;
  const Rect r = WorkbookPlacement(screenWidth, main.y, main.height, layout::kOuterWidth);
  SetSize(r.left, r.top, r.width, r.height);
}

// True can mean that the opening has only begun: IsShown stays false until Open runs. A repeated
// request during the wait returns false and does not restart the timer.
bool TfrmWkbkWindow::Show(bool show) {
  if (!show) {
    opening_ = false;
    pageWait_.Stop();
    return wxFrame::Show(false);
  }
  if (IsShown() || opening_) return false;
  if (!WbBrwsrWkbk->RequestedPageLoaded()) {
    opening_ = true;
    pageWait_.StartOnce(kPageWaitMs);
    return true;
  }
  // Open does nothing unless this is set, even when called directly.
  opening_ = true;
  Open();
  return true;
}

void TfrmWkbkWindow::Open() {
  if (!opening_) return;
  opening_ = false;
  pageWait_.Stop();
  wxWindow* active = wxGetActiveWindow();
  if (active != nullptr && active != this) {
    const int from = wxDisplay::GetFromWindow(this);
    const int to = wxDisplay::GetFromWindow(active);
    if (from != wxNOT_FOUND && to != wxNOT_FOUND && from != to) {
      auto rect = [](const wxRect& r) { return Rect{r.x, r.y, r.width, r.height}; };
      const Rect r =
          OntoMonitor(rect(GetRect()), rect(wxDisplay(static_cast<unsigned>(from)).GetGeometry()),
                      rect(wxDisplay(static_cast<unsigned>(to)).GetGeometry()));
      SetSize(r.left, r.top, r.width, r.height);
    }
  }
  // The base class's Show, because this class's own would call Open again without end.
  wxFrame::Show(true);
}

// Takes the same path as the title bar's close box, so FormClose runs for both.
void TfrmWkbkWindow::BBtnHideClick() { Close(); }

void TfrmWkbkWindow::FormClose() { setup_.closed(); }

void CreateWorkbookWindow(WorkbookWindowSetup setup) {
  frmWkbkWindow = new TfrmWkbkWindow();
  try {
    frmWkbkWindow->Construct(std::move(setup));
  } catch (...) {
    frmWkbkWindow->Destroy();
    frmWkbkWindow = nullptr;
    throw;
  }
}

}  // namespace corvanta
