#include "unitmain.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/fontenum.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include <cmath>

#include "application.h"
#include "core/messages.h"
#include "forms/layout.h"
#include "forms/toolkit.h"
#include "forms/pictures.h"
#include "forms/placementwatch.h"
#include "platform/paths.h"
#include "platform/shell_open.h"
#include "unitmiscfuncs.h"
#include "unitworkbookwindow.h"

namespace corvanta {

TfrmMain* frmMain = nullptr;

namespace {

namespace layout = forms::main_window;

enum Column : unsigned { kTitleColumn = 0, kVideoColumn, kHtmlColumn, kWordColumn };

// The faces the layout was drawn with are Windows fonts; a desktop without
// them gets the nearest face it has, at the same pixel height.
wxString Face(std::initializer_list<const char*> candidates) {
  for (const char* face : candidates) {
    if (wxFontEnumerator::IsValidFacename(face)) return face;
  }
  return wxString();
}

wxFont PixelFont(int pixels, std::initializer_list<const char*> faces, bool bold = false,
                 bool italic = false) {
  wxFontInfo info(wxSize(0, pixels));
  if (const wxString face = Face(faces); !face.empty()) info.FaceName(face);
  info.Bold(bold).Italic(italic);
  return wxFont(info);
}

}  // namespace

TfrmMain::TfrmMain() = default;

void TfrmMain::Construct() {
  // Fixed single border: no resizing and no maximize box.
  Create(nullptr, wxID_ANY, wxString::FromUTF8(std::string(kApplicationTitle)), wxDefaultPosition,
         wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
  BuildLayout();
  Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent&) {
    // Closing never hides the window first: it asks the program to end, and
    // the window stays until the message loop has stopped.
    Application().RequestQuit();
  });
  // The desktop places a new window where it likes; the left edge then goes
  // to the screen's left edge and the top stays where the desktop put it.
  placement_ = std::make_unique<forms::PlacementWatch>(this, [this] {
    if (const wxPoint at = GetPosition(); at.x != 0) Move(0, at.y);
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown() && !focused_) {
      focused_ = true;
      CallAfter([this] { forms::FocusWithoutSelecting(LstVwLessons); });
    }
  });
  try {
    FormCreate();
  } catch (...) {
    Application().ShowApplicationError(std::current_exception());
  }
}

int TfrmMain::Px(int designPixels) const {
  return static_cast<int>(std::lround(designPixels * scale_));
}

void TfrmMain::BuildLayout() {
  // The layout is drawn for 96 pixels per inch; a desktop set to larger text
  // gets all of it larger, fonts included. HiDPI scaling GTK does itself.
  // GetDPI includes the HiDPI factor, which GTK applies by itself.
  scale_ = std::max(1.0, GetDPI().y / (96.0 * GetContentScaleFactor()));
  auto at = [this](wxWindow* w, const forms::Rect& r) {
    w->SetSize(Px(r.left), Px(r.top), Px(r.width), Px(r.height));
  };

  SetIcons(forms::ApplicationIcons());
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  SetFont(
      PixelFont(Px(forms::kFormFontPixels), {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}));
  SetClientSize(Px(layout::kClientWidth), Px(layout::kClientHeight));

  // Creation order is keyboard order: the lesson list and Panel1's buttons,
  // then Panel3's page view and buttons.
  Panel1 = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
  at(Panel1, layout::kPanel1);
  Label2 = new wxStaticText(Panel1, wxID_ANY, "Lessons");
  Label2->SetFont(PixelFont(Px(forms::kLabelFontPixels),
                            {"Arial", "Liberation Sans", "DejaVu Sans"}, true, true));
  Label2->Move(Px(layout::kLabel2.left), Px(layout::kLabel2.top));

  LstVwLessons = new wxDataViewListCtrl(Panel1, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxDV_SINGLE | wxDV_NO_HEADER);
  at(LstVwLessons, layout::kLstVwLessons);
  LstVwLessons->SetFont(
      PixelFont(Px(forms::kListFontPixels), {"Tahoma", "DejaVu Sans", "Liberation Sans"}));
  LstVwLessons->AppendIconTextColumn("Title", wxDATAVIEW_CELL_INERT, Px(layout::kTitleColumnWidth));
  for (const char* title : {"Video Source", "HTML Source", "Word Source"}) {
    // The paths ride with their row out of sight.
    LstVwLessons->AppendTextColumn(title, wxDATAVIEW_CELL_INERT, 0)->SetHidden(true);
  }
  LstVwLessons->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &TfrmMain::OnSelectionChanged, this);

  auto button = [&](wxWindow* parent, const char* caption, const forms::Rect& r,
                    void (TfrmMain::*handler)()) {
    auto* b = new wxButton(parent, wxID_ANY, caption);
    at(b, r);
    b->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); });
    return b;
  };
  auto bevel = [&](const forms::Rect& r) {
    // A lowered line along the bottom of its box.
    auto* line = new wxStaticLine(Panel1, wxID_ANY);
    line->SetSize(Px(r.left), Px(r.top + r.height) - 2, Px(r.width), 2);
    return line;
  };
  BBtnAbout = button(Panel1, "About", layout::kBBtnAbout, &TfrmMain::BBtnAboutClick);
  Bevel2 = bevel(layout::kBevel2);
  BBtnWebsite = button(Panel1, "Visit Website", layout::kBBtnWebsite, &TfrmMain::BBtnWebsiteClick);
  BBtnOnlineHelp =
      button(Panel1, "Online Help", layout::kBBtnOnlineHelp, &TfrmMain::BBtnOnlineHelpClick);
  Bevel1 = bevel(layout::kBevel1);
  BBtnExit = button(Panel1, "Exit", layout::kBBtnExit, &TfrmMain::BBtnExitClick);

  Panel2 = new wxPanel(this, wxID_ANY);
  at(Panel2, layout::kPanel2);
  Panel2->SetBackgroundColour(*wxWHITE);
  Image1 = new wxStaticBitmap(Panel2, wxID_ANY, forms::LoadPicture(forms::Picture::kLogoBanner));
  // Drawn at its own size, centred in the strip.
  Image1->SetSize((Px(layout::kPanel2.width) - Px(layout::kLogoWidth)) / 2,
                  (Px(layout::kPanel2.height) - Px(layout::kLogoHeight)) / 2,
                  Px(layout::kLogoWidth), Px(layout::kLogoHeight));

  Panel3 = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
  at(Panel3, layout::kPanel3);
  WbBrwsrVideo = Application().CreatePageView(Panel3);
  at(WbBrwsrVideo->Window(), layout::kWbBrwsrVideo);
  WbBrwsrVideo->Window()->Bind(wxEVT_WEBVIEW_FULLSCREEN_CHANGED, [this](wxWebViewEvent& event) {
    SetVideoFullScreen(event.GetInt() != 0);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    if (!hiddenForVideo_.empty()) FillWithPageView();
  });
  BBtnShowWkbk =
      button(Panel3, "Show Workbook Window", layout::kBBtnShowWkbk, &TfrmMain::BBtnShowWkbkClick);
  BBtnShowWkbk->SetBitmap(forms::LoadPicture(forms::Picture::kGlyphOpenBook));
  BBtnHideWkbk =
      button(Panel3, "Hide Workbook Window", layout::kBBtnHideWkbk, &TfrmMain::BBtnHideWkbkClick);
  BBtnHideWkbk->SetBitmap(forms::LoadPicture(forms::Picture::kGlyphClosedBook));
  BBtnHideWkbk->Hide();
  BBtnOpenInWord = button(Panel3, "Open Workbook In Word", layout::kBBtnOpenInWord,
                          &TfrmMain::BBtnOpenInWordClick);
  BBtnOpenInWord->SetBitmap(forms::LoadPicture(forms::Picture::kGlyphDocument));
  for (wxButton* b : {BBtnShowWkbk, BBtnHideWkbk, BBtnOpenInWord}) b->SetBitmapMargins(Px(4), 0);
}

void TfrmMain::SetVideoFullScreen(bool on) {
  wxWindow* video = WbBrwsrVideo->Window();
  if (on == !hiddenForVideo_.empty()) return;
  if (on) {
    panel3Rect_ = Panel3->GetRect();
    videoRect_ = video->GetRect();
    for (wxWindowList* children : {&GetChildren(), &Panel3->GetChildren()}) {
      for (wxWindow* child : *children) {
        if (child != Panel3 && child != video && child->IsShown()) hiddenForVideo_.push_back(child);
      }
    }
    for (wxWindow* w : hiddenForVideo_) w->Hide();
    forms::SetResizable(this, true);
    FillWithPageView();
  } else {
    forms::SetResizable(this, true);
    for (wxWindow* w : hiddenForVideo_) w->Show();
    hiddenForVideo_.clear();
    Panel3->SetSize(panel3Rect_);
    video->SetSize(videoRect_);
    SetClientSize(Px(layout::kClientWidth), Px(layout::kClientHeight));
    forms::SetResizable(this, false);
  }
}

void TfrmMain::FillWithPageView() {
  Panel3->SetSize(wxRect(wxPoint(0, 0), GetClientSize()));
  WbBrwsrVideo->Window()->SetSize(wxRect(wxPoint(0, 0), Panel3->GetClientSize()));
}

void TfrmMain::FormCreate() {
  SetPosition(wxPoint(0, GetPosition().y));
  LoadLessons();
  WbBrwsrVideo->Navigate(platform::ExpandPath("./data/welcome.htm"));
}

void TfrmMain::LoadLessons() {
  std::optional<std::vector<LessonEntry>> catalogue = LoadCatalogue();
  if (!catalogue) {
    ShowErrorMessage(std::string(kMissingCatalogueMessage));
    Application().RequestQuit();
    return;
  }
  for (LessonEntry& lesson : *catalogue) AppendLesson(std::move(lesson));
}

void TfrmMain::AppendLesson(LessonEntry&& lesson) {
  static const wxBitmapBundle icons[] = {forms::LoadPicture(forms::Picture::kLessonViolet),
                                         forms::LoadPicture(forms::Picture::kLessonGrey)};
  wxVector<wxVariant> values;
  values.push_back(wxVariant(wxDataViewIconText(wxString::FromUTF8(lesson.caption),
                                                icons[lesson.imageIndex == 1 ? 1 : 0])));
  for (const std::string& path : lesson.subItems) values.push_back(wxString::FromUTF8(path));
  LstVwLessons->AppendItem(values, static_cast<wxUIntPtr>(lesson.imageIndex));
}

std::size_t TfrmMain::LessonCount() const {
  return static_cast<std::size_t>(LstVwLessons->GetItemCount());
}

LessonEntry TfrmMain::Lesson(std::size_t row) const {
  const auto r = static_cast<unsigned>(row);
  LessonEntry lesson;
  wxVariant title;
  LstVwLessons->GetValue(title, r, kTitleColumn);
  wxDataViewIconText iconText;
  iconText << title;
  lesson.caption = iconText.GetText().utf8_string();
  for (unsigned c = kVideoColumn; c <= kWordColumn; ++c) {
    lesson.subItems[c - kVideoColumn] = LstVwLessons->GetTextValue(r, c).utf8_string();
  }
  lesson.imageIndex =
      static_cast<int>(LstVwLessons->GetItemData(LstVwLessons->RowToItem(static_cast<int>(r))));
  return lesson;
}

int TfrmMain::SelectedRow() const { return LstVwLessons->GetSelectedRow(); }

void TfrmMain::OnSelectionChanged(wxDataViewEvent&) {
  // The list reports a change once for each real change of the selection;
  // GTK also reports clicks on the row that is already selected, which
  // change nothing and must not reload a playing video.
  const int row = SelectedRow();
  if (row == lastSelection_) return;
  lastSelection_ = row;
  LstVwLessonsChange();
}

void TfrmMain::LstVwLessonsChange() {
  const int row = SelectedRow();
  if (row == wxNOT_FOUND) {
    BBtnOpenInWord->Disable();
    return;
  }
  const LessonEntry lesson = Lesson(static_cast<std::size_t>(row));
  WbBrwsrVideo->Navigate(lesson.subItems[LessonEntry::kVideoSource]);
  if (frmWkbkWindow != nullptr) {
    frmWkbkWindow->WbBrwsrWkbk->Navigate(lesson.subItems[LessonEntry::kHtmlSource]);
  }
  BBtnOpenInWord->Enable(!lesson.subItems[LessonEntry::kWordSource].empty());
}

void TfrmMain::BBtnShowWkbkClick() {
  frmWkbkWindow->Show(!frmWkbkWindow->IsShown());
  BBtnShowWkbk->Hide();
  BBtnHideWkbk->Show();
}

void TfrmMain::BBtnHideWkbkClick() {
  frmWkbkWindow->Show(!frmWkbkWindow->IsShown());
  BBtnShowWkbk->Show();
  BBtnHideWkbk->Hide();
}

void TfrmMain::BBtnExitClick() { Close(); }

void TfrmMain::BBtnOpenInWordClick() {
  const int row = SelectedRow();
  if (row == wxNOT_FOUND) return;
  const std::string document =
      Lesson(static_cast<std::size_t>(row)).subItems[LessonEntry::kWordSource];
  if (!platform::PathExists(document)) {
    ShowErrorMessage(std::string(kMissingDocumentMessage));
    return;
  }
  // Straight to the desktop: no window events run between the test and the
  // request.
  const std::uint32_t result = ShellOpenFile(document, "", "", kShowDefault, nullptr);
  if (!platform::ShellAccepted(result)) ShowErrorMessage(OpenFailedMessage(document));
}

void TfrmMain::BBtnWebsiteClick() { OpenWebPage(CourseLink(COURSEWARE_WEBSITE, kWebsitePath)); }

void TfrmMain::BBtnOnlineHelpClick() {
  OpenWebPage(CourseLink(COURSEWARE_WEBSITE, kOnlineHelpPath));
}

void TfrmMain::BBtnAboutClick() {
  // The application's box, owned by no window; every window of the program
  // waits for it, and the focus goes back where it was.
  wxWindow* focus = wxWindow::FindFocus();
  ShowMessageBox(std::string(kAboutTitle), DisplayText(kAboutText), BoxIcon::kNone);
  if (focus != nullptr) focus->SetFocus();
}

void CreateMainWindow() {
  frmMain = new TfrmMain();
  try {
    frmMain->Construct();
  } catch (...) {
    frmMain->Destroy();
    frmMain = nullptr;
    throw;
  }
  wxTheApp->SetTopWindow(frmMain);
}

}  // namespace corvanta
