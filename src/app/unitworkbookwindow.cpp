#include "app/unitworkbookwindow.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "core/course_paths.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "forms/frames.h"
#include "forms/framewait.h"
#include "forms/layout.h"
#include "forms/pictures.h"
#include "platform/paths.h"

namespace corvanta {

TfrmWkbkWindow* frmWkbkWindow = nullptr;

namespace layout = forms::workbook_window;

TfrmWkbkWindow::TfrmWkbkWindow() = default;
TfrmWkbkWindow::~TfrmWkbkWindow() = default;

void TfrmWkbkWindow::Construct(WorkbookWindowSetup setup) {
  setup_ = std::move(setup);
  // A window of the application beside the main window, not above it: no
  // taskbar entry of its own, and minimised and restored with the main
  // window (OwnerIconized). The application destroys it at the end.
  Create(nullptr, wxID_ANY, wxString::FromUTF8(std::string(kWorkbookCaption)), wxDefaultPosition,
         wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxFRAME_NO_TASKBAR);
  SetIcons(forms::ApplicationIcons());
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  SetFont(setup_.owner->GetFont());
  const double scale = forms::LayoutScale(this);

  auto* column = new wxBoxSizer(wxVERTICAL);
  WbBrwsrWkbk = setup_.pageViews(this);
  WbBrwsrWkbk->OnNewWindow(setup_.newWindow);
  WbBrwsrWkbk->OnLoaded([this](const std::string&) {
    if (opening_ && WbBrwsrWkbk->RequestedPageLoaded()) Open();
  });
  pageWait_.SetOwner(this);
  lateLook_.SetOwner(this);
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { LateLook(); }, lateLook_.GetId());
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

  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    FormClose();
    Hide();
  });
  // Under X11 a window's outer size is only known once the window manager
  // has framed it: the window is given its place again then, once for each
  // showing. What the student does to it later is the student's.
  framed_ = std::make_unique<forms::FrameWait>(this, [this] { PlaceWhenFramed(); });
  // The toolkit (GTK) takes a window's map as a showing, also one that
  // arrives after the window was hidden again: the window stays what the
  // program last asked it to be.
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown() && !wantShown_) {
      CallAfter([this] {
        if (!wantShown_ && IsShown()) wxFrame::Show(false);
      });
    }
  });
  try {
    FormCreate();
  } catch (...) {
    setup_.reportError(std::current_exception());
  }
  // Where the main window's frame is known only once it is shown, the place
  // is taken from it then: the main window as the desktop first put it,
  // wherever the student moves it before the workbook window is shown.
  if (setup_.afterOwnerPlaced) {
    setup_.afterOwnerPlaced([this] {
      if (!shownOnce_) Place();
    });
  }
}

void TfrmWkbkWindow::FormCreate() {
  Place();
  WbBrwsrWkbk->Navigate(platform::ExpandPath(kWorkbookWelcomePage));
}

void TfrmWkbkWindow::Place() {
  const wxRect main = setup_.owner->GetRect();
  const int screenWidth = wxDisplay(static_cast<unsigned>(0)).GetGeometry().width;
  const Rect r = WorkbookPlacement(screenWidth, main.y, main.height, layout::kOuterWidth);
  place_ = wxRect(r.left, r.top, r.width, r.height);
  SetSize(place_);
}

bool TfrmWkbkWindow::AwaitingFrame() const {
  return (framed_ != nullptr && framed_->Waiting()) || lateLook_.IsRunning();
}

void TfrmWkbkWindow::PlaceWhenFramed() {
  CorrectPlace();
  // The toolkit can learn the frame's borders after the desktop and the
  // toolkit first agree, and resize the window then; the window manager
  // keeps it on the screen by moving it a border's width. One late look
  // puts back such a slip (never a move of the student's, which is more
  // than a border's width).
  lateLook_.StartOnce(kLateLookMs);
}

void TfrmWkbkWindow::LateLook() {
  const std::optional<wxRect> frame = forms::DesktopFrame(this);
  if (!frame || !IsShown()) return;
  const wxPoint moved = frame->GetPosition() - place_.GetPosition();
  const wxSize resized = frame->GetSize() - place_.GetSize();
  const auto small = [](int d, int most) { return d >= -most && d <= most; };
  if (small(moved.x, 4) && small(moved.y, 4) && small(resized.x, 4) && small(resized.y, 40)) {
    CorrectPlace();
  }
}

void TfrmWkbkWindow::CorrectPlace() {
  const std::optional<wxRect> frame = forms::DesktopFrame(this);
  if (!frame || *frame == place_ || IsMaximized() || IsFullScreen()) return;
  // The toolkit may not know the frame's borders yet (on a busy desktop
  // they can come after the wait): the window is moved and sized by the
  // difference between the frame the desktop reports and the one wanted,
  // which holds whatever the toolkit thinks of the borders.
  SetClientSize(GetClientSize() + (place_.GetSize() - frame->GetSize()));
  Move(GetPosition() + (place_.GetPosition() - frame->GetPosition()));
}

bool TfrmWkbkWindow::Show(bool show) {
  if (!show) {
    opening_ = false;
    pageWait_.Stop();
    // It comes back where the student left it.
    if (IsShown() && !IsIconized() && !IsMaximized() && !IsFullScreen()) place_ = GetRect();
    framed_->Cancel();
    lateLook_.Stop();
    iconizedWithOwner_ = false;
    wantShown_ = false;
    return wxFrame::Show(false);
  }
  if (IsShown() || opening_) return false;
  if (!WbBrwsrWkbk->RequestedPageLoaded()) {
    opening_ = true;
    pageWait_.StartOnce(kPageWaitMs);
    return true;
  }
  opening_ = true;
  Open();
  return true;
}

void TfrmWkbkWindow::Open() {
  if (!opening_) return;
  opening_ = false;
  pageWait_.Stop();
  // A hidden window keeps its place and size: it is given them again only
  // when they change (the first showing, a move onto another monitor), since
  // the toolkit cannot size a window whose frame the desktop has taken away.
  bool placed = !shownOnce_;
  wxWindow* active = wxGetActiveWindow();
  if (active != nullptr && active != this) {
    const int from = wxDisplay::GetFromPoint(place_.GetPosition() + place_.GetSize() / 2);
    const int to = wxDisplay::GetFromWindow(active);
    if (from != wxNOT_FOUND && to != wxNOT_FOUND && from != to) {
      auto rect = [](const wxRect& r) { return Rect{r.x, r.y, r.width, r.height}; };
      const Rect r =
          OntoMonitor(rect(place_), rect(wxDisplay(static_cast<unsigned>(from)).GetGeometry()),
                      rect(wxDisplay(static_cast<unsigned>(to)).GetGeometry()));
      place_ = wxRect(r.left, r.top, r.width, r.height);
      SetSize(place_);
      placed = true;
    }
  }
  shownOnce_ = true;
  wantShown_ = true;
  wxFrame::Show(true);
  // Shown at the student's request, it becomes the active window; a window
  // manager that guards the focus would otherwise keep it on the main window.
  Raise();
  // Placed against the frame the toolkit guessed: once the desktop has
  // framed the window, the outer size is made right.
  if (placed) framed_->Start();
}

void TfrmWkbkWindow::OwnerIconized(bool iconized) {
  // What the program asked for counts, not what the toolkit says: a late
  // map of a hidden window (see wxEVT_SHOW above) is no showing to follow,
  // and following it would show the window again on the restore.
  if (iconized) {
    if (!wantShown_ || !IsShown() || IsIconized()) return;
    iconizedWithOwner_ = true;
    Iconize(true);
  } else if (iconizedWithOwner_) {
    iconizedWithOwner_ = false;
    if (wantShown_ && IsShown()) Iconize(false);
  }
}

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
