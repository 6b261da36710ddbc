#include "app/unitmain.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/fontenum.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/srchctrl.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>
#include <thread>
#include <utility>

#include "app/keylistwindow.h"
#include "app/unitmiscfuncs.h"
#include "companion/companion.h"
#include "core/course_paths.h"
#include "core/messages.h"
#include "core/pacing.h"
#include "forms/accessibility.h"
#include "forms/desktop_session.h"
#include "forms/frames.h"
#include "forms/framewait.h"
#include "forms/layout.h"
#include "forms/lessonlist.h"
#include "forms/listcursor.h"
#include "forms/pictures.h"
#include "forms/typed_key.h"
#include "forms/work_area.h"
#include "plan/print.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "practice/keys.h"
#include "practice/practice_page.h"
#include "practice/progress.h"
#include "search/course_search.h"
#include "search_field/search_field.h"
#include "store/course_store.h"
#include "takes/take.h"

namespace corvanta {

TfrmMain* frmMain = nullptr;

namespace {

namespace layout = forms::main_window;

// The key table's key that a typed character is: the toolkit gives letters
// as capitals, and the table's are the small ones unless Shift is down.
char TableCharacter(wxChar c, bool shift) {
  if (c <= ' ' || c >= 0x7f) return '\0';
  const char key = static_cast<char>(c);
  return !shift && key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
}

// The faces the layout was drawn with are Windows fonts; a desktop without
// them gets the nearest face it has, at the same pixel height.
wxString Face(std::initializer_list<const char*> candidates) {
  for (const char* face : candidates) {
    if (wxFontEnumerator::IsValidFacename(face)) return face;
  }
  return wxString();
}

wxString Text(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

wxFont PixelFont(int pixels, std::initializer_list<const char*> faces, bool bold = false,
                 bool italic = false) {
  wxFontInfo info(wxSize(0, pixels));
  if (const wxString face = Face(faces); !face.empty()) info.FaceName(face);
  info.Bold(bold).Italic(italic);
  return wxFont(info);
}

// A panel that holds only pictures: no stop for the keyboard, although a
// panel with nothing to focus would otherwise take the focus itself.
class PictureStrip final : public wxPanel {
 public:
  explicit PictureStrip(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
};

// A key as a page's keyboard events code it (the keys file's keys are
// told by those codes); none for one the file cannot name.
std::optional<int> PageKeyCode(const wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  if (code >= WXK_F1 && code <= WXK_F12) return 112 + (code - WXK_F1);
  switch (code) {
    case WXK_PAGEUP:
      return 33;
    case WXK_PAGEDOWN:
      return 34;
    case WXK_END:
      return 35;
    case WXK_HOME:
      return 36;
    case WXK_LEFT:
      return 37;
    case WXK_UP:
      return 38;
    case WXK_RIGHT:
      return 39;
    case WXK_DOWN:
      return 40;
    case WXK_INSERT:
      return 45;
    case WXK_DELETE:
      return 46;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      return 13;
    case WXK_SPACE:
      return 32;
    case WXK_ESCAPE:
      return 27;
    case WXK_BACK:
      return 8;
    default:
      break;
  }
  const wxChar c = event.GetUnicodeKey();
  if (c > ' ' && c < 0x7f) return practice::KeyCodeOf(static_cast<char>(c));
  return std::nullopt;
}

}  // namespace

// Hears every key that comes up, wherever in the program, before its
// window does, and leaves it to that window.
class TfrmMain::KeyUpWatch final : public wxEventFilter {
 public:
  explicit KeyUpWatch(std::function<void(const wxKeyEvent&)> up) : up_(std::move(up)) {
    wxEvtHandler::AddFilter(this);
  }
  ~KeyUpWatch() override { wxEvtHandler::RemoveFilter(this); }
  KeyUpWatch(const KeyUpWatch&) = delete;
  KeyUpWatch& operator=(const KeyUpWatch&) = delete;
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_KEY_UP) up_(static_cast<wxKeyEvent&>(event));
    return Event_Skip;
  }

 private:
  std::function<void(const wxKeyEvent&)> up_;
};

TfrmMain::TfrmMain() = default;
TfrmMain::~TfrmMain() = default;

void TfrmMain::Construct(MainWindowSetup setup) {
  setup_ = std::move(setup);
  // Fixed single border: no resizing and no maximize box.
  Create(nullptr, wxID_ANY, Text(kApplicationTitle), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
  BuildLayout();
  practice_ = std::make_unique<PracticeCompanion>(*WbBrwsrVideo, setup_.store, setup_.courseFolder,
                                                  setup_.windowsPageEngine, setup_.soundFolder,
                                                  setup_.bindings);
  practice_->watchedChanged = [this](bool watched) {
    if (playingRow_ >= 0) MarkWatched(static_cast<std::size_t>(playingRow_), watched);
  };
  practice_->fullScreenChanged = [this](bool on) { FillScreenWithVideo(on); };
  practice_->windowKey = [this](practice::Action action) {
    if (action == practice::Action::kSearch) OpenSearch();
    if (action == practice::Action::kPracticePage) CallAfter([this] { ShowPracticePage(); });
    if (action == practice::Action::kKeyList) CallAfter([this] { ShowKeyList(); });
  };
  practice_->sectionsChanged = [this] { CallAfter([this] { TellPlan(); }); };
  // The engine's full screen shows the video alone; a lesson's video fills
  // the window instead, with its practice bar over it.
  WbBrwsrVideo->OnFullScreen([this](bool on) {
    if (practice_->TakeFullScreenRequest(on)) return true;
    SetVideoFullScreen(on);
    return false;
  });
  forms::TabOutOfPageViews(this);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    // Closing never hides the window first: it asks the program to end, and
    // the window stays until the message loop has stopped.
    setup_.requestQuit();
  });
  // The keys file's held keys: the hold once it has been down long enough,
  // and a tap as it comes up, wherever the focus is in the window.
  holdTimer_.SetOwner(this);
  Bind(
      wxEVT_TIMER,
      [this](wxTimerEvent&) {
        if (const std::optional<char> key = keyPresses_.HoldTimeUp()) practice_->WindowKey(*key);
      },
      holdTimer_.GetId());
  keyPresses_ = practice::KeyPresses(setup_.bindings);
  if (!setup_.bindings.bindings.empty()) {
    keyUps_ = std::make_unique<KeyUpWatch>([this](const wxKeyEvent& event) {
      const std::optional<int> code = PageKeyCode(event);
      if (!code) return;
      if (const std::optional<char> key = keyPresses_.KeyUp(*code)) practice_->WindowKey(*key);
    });
  }
  pagePace_.SetOwner(this);
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { SendLessonPages(); }, pagePace_.GetId());
  // The desktop places a new window where it likes; the left edge then goes
  // to the screen's left edge and the top stays where the desktop put it.
  // Under X11 that place is known once the window manager has framed the
  // window for the first time; from then on the window is the student's.
  // A window started maximised or minimised (the show command of its
  // shortcut) stays so: a move would restore it.
  framed_ = std::make_unique<forms::FrameWait>(this, [this] {
    placed_ = true;
    const wxPoint at = GetPosition();
    if (at.x != 0 && !IsMaximized() && !IsIconized() && !IsFullScreen()) Move(0, at.y);
    if (afterPlaced_) std::exchange(afterPlaced_, nullptr)();
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown() && !placed_ && !framed_->Waiting()) framed_->Start();
  });
  Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
    event.Skip();
    // The two windows are one application: minimising the main window
    // takes the workbook window with it, and restoring brings it back.
    if (workbook_ != nullptr) workbook_->OwnerIconized(event.IsIconized());
    // Practice time counts while the window is there to practise with.
    practice_->Minimised(event.IsIconized());
  });
  // The window's access keys work wherever the focus is: the Windows dialog
  // manager would look for them only among the controls of the panel that
  // has the focus.
  // The practice keys too, while the focus is outside the page (inside,
  // the page's own script hears them); the list's type-ahead never sees
  // them when the page has a video.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    bool givenBack = false;
    if (!TakeBoundKey(event, givenBack) && !TakeWindowKey(event) && !TakeAccessKey(event) &&
        (givenBack || !TakePracticeKey(event)) && !TakeListTyping(event)) {
      event.Skip();
    }
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown() && !focused_) {
      focused_ = true;
      CallAfter([this] {
        forms::FocusWithoutSelecting(LstVwLessons);
        RestFocusOnLastPlayed();
      });
    }
  });
  try {
    catalogue_ = setup_.catalogue ? setup_.catalogue() : LoadCatalogue();
  } catch (...) {
    catalogueError_ = std::current_exception();  // FormCreate's to report
  }
  if (!catalogueError_ && !catalogue_ && setup_.pageViewsCanStart) setup_.pageViewsCanStart();
  try {
    FormCreate();
  } catch (...) {
    setup_.reportError(std::current_exception());
  }
}

bool TfrmMain::TakeWindowKey(const wxKeyEvent& event) {
  const int modifiers = event.GetModifiers();
  const int code = event.GetKeyCode();
  if (modifiers == wxMOD_CONTROL && (code == 'F' || code == 'L') && !IsFullScreen()) {
    const practice::KeyRow* row = practice::KeyOf(code == 'F' ? '\x06' : '\x0c');
    if (row == nullptr || !row->window) return false;
    if (row->action == practice::Action::kSearch) OpenSearch();
    if (row->action == practice::Action::kPracticePage) ShowPracticePage();
    return true;
  }
  // The list of keys, wherever the focus is but in a field ('?' is typed
  // there; in the page its script tells a field apart and hands it on).
  const bool question = forms::TypedCharacter(event) == '?' &&
                        (modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT) &&
                        !(search_ != nullptr && search_->HasFocus()) && !FocusInPage();
  if ((code == WXK_F1 && modifiers == wxMOD_NONE) || question) {
    ShowKeyList();
    return true;
  }
  if (code == WXK_ESCAPE && modifiers == wxMOD_NONE && keyList_ != nullptr && keyList_->IsShown()) {
    keyList_->CloseList();
    return true;
  }
  // Esc in the field or the list ends the search; elsewhere (the page) it
  // is the page's.
  if (modifiers == wxMOD_NONE && code == WXK_ESCAPE && Searching() && !IsFullScreen()) {
    if (search_->HasFocus() || FocusInList()) {
      CloseSearch();
      return true;
    }
  }
  return false;
}

bool TfrmMain::TakeBoundKey(const wxKeyEvent& event, bool& givenBack) {
  if (setup_.bindings.bindings.empty() || FocusInPage()) return false;
  if (search_ != nullptr && search_->HasFocus()) return false;
  const std::optional<int> code = PageKeyCode(event);
  if (!code) return false;
  const bool shift = event.ShiftDown(), ctrl = event.ControlDown();
  if (event.AltDown() || event.MetaDown()) return false;
  // The key table's own key for it: a tap of a key the file only holds.
  char table = TableCharacter(event.GetUnicodeKey(), shift);
  if (practice::KeyOf(table) == nullptr) table = '\0';
  const practice::KeyPresses::Down down = keyPresses_.KeyDown(*code, shift, ctrl, table);
  givenBack = down.givenBack;
  if (!down.taken) return false;
  if (down.press) practice_->WindowKey(*down.press);
  if (down.waitForHold) holdTimer_.StartOnce(practice::kHoldMs);
  return true;
}

bool TfrmMain::TakePracticeKey(const wxKeyEvent& event) {
  // What is typed into the search field is the field's.
  if (search_ != nullptr && search_->HasFocus()) return false;
  const int modifiers = event.GetModifiers();
  const int code = event.GetKeyCode();
  // Ctrl only with the arrows (the chapters); the rest of Ctrl is the
  // window's own.
  const bool ctrlArrow = modifiers == wxMOD_CONTROL && (code == WXK_LEFT || code == WXK_RIGHT);
  if (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT && !ctrlArrow) return false;
  const wxChar c = event.GetUnicodeKey();
  const bool arrow = modifiers == wxMOD_NONE && (code == WXK_LEFT || code == WXK_RIGHT);
  const bool space = modifiers == wxMOD_NONE && code == WXK_SPACE;
  if ((arrow || space) && !PlayerKeysArePractice(space)) return false;
  const char key = ctrlArrow            ? (code == WXK_LEFT ? '\x11' : '\x12')
                   : arrow              ? (code == WXK_LEFT ? '\x13' : '\x14')
                   : space              ? ' '
                   : code == WXK_BACK   ? '\b'
                   : code == WXK_ESCAPE ? '\x1b'
                   : code == WXK_DELETE ? '\x7f'
                                        : TableCharacter(c, modifiers == wxMOD_SHIFT);
  // The key out of full screen ends it wherever the focus rests (also on
  // the page view's own box, where neither the page nor a control hears
  // it), and whatever the page has said of it so far. (The engine's own
  // full screen is not the window's: the engine ends it.)
  const practice::KeyRow* row = practice::KeyOf(key);
  if (row != nullptr && row->action == practice::Action::kLeaveFullScreen &&
      modifiers == wxMOD_NONE && IsFullScreen()) {
    practice_->LeaveFullScreen();
    FillScreenWithVideo(false);
    return true;
  }
  // Out of full screen Esc stays the window's, but the lesson's chart goes
  // with it wherever the focus is.
  if (row != nullptr && row->action == practice::Action::kLeaveFullScreen &&
      modifiers == wxMOD_NONE) {
    practice_->CloseOverVideo();
  }
  // Inside the page its own script hears the keys; on the view's empty box
  // nothing would.
  if (FocusInPage()) return false;
  return key != '\0' && practice_->WindowKey(key);
}

bool TfrmMain::FocusInList() const {
  for (const wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
    if (w == LstVwLessons) return true;
  }
  return false;
}

bool TfrmMain::FocusInPage() const {
  const wxWindow* view = WbBrwsrVideo->Window();
  for (const wxWindow* w = wxWindow::FindFocus(); w != nullptr && w != view; w = w->GetParent()) {
    if (w->GetParent() == view) return true;
  }
  return false;
}

// Space and the arrows play, pause and skip as in every player, but not
// on a button (Space presses it); and Space on a row of the list that is
// not the chosen lesson chooses it, as a click would.
bool TfrmMain::PlayerKeysArePractice(bool space) const {
  const wxWindow* focus = wxWindow::FindFocus();
  if (dynamic_cast<const wxAnyButton*>(focus) != nullptr) return false;
  if (!space) return true;
  if (!FocusInList()) return true;
  const int cursor = forms::CursorRow(LstVwLessons);
  const int chosen = SelectedRow();
  const std::optional<unsigned> shown =
      chosen != wxNOT_FOUND ? lessonList_->RowOf(static_cast<std::size_t>(chosen)) : std::nullopt;
  return cursor < 0 || (shown && static_cast<int>(*shown) == cursor);
}

// A character typed on the list finds a lesson by its title, and is the
// list's whatever it finds: the toolkit's own search (GTK's pop-up field)
// dropped the chosen lesson when it found nothing.
bool TfrmMain::TakeListTyping(const wxKeyEvent& event) {
  if (event.GetModifiers() != wxMOD_NONE && event.GetModifiers() != wxMOD_SHIFT) return false;
  const wxChar c = forms::TypedCharacter(event);
  if (c == WXK_NONE || c <= ' ' || c == WXK_DELETE) return false;
  if (!FocusInList()) return false;
  const wxString character(c);
  std::vector<std::string> titles;
  for (unsigned row = 0; row < lessonList_->GetCount(); ++row) {
    const std::optional<std::size_t> lesson = lessonList_->LessonAt(row);
    titles.push_back(lesson ? lessons_[*lesson].title : std::string());
  }
  const std::vector<std::string_view> views(titles.begin(), titles.end());
  const int chosen = SelectedRow();
  const std::optional<unsigned> current =
      chosen != wxNOT_FOUND ? lessonList_->RowOf(static_cast<std::size_t>(chosen)) : std::nullopt;
  const int from = current ? static_cast<int>(*current) : forms::CursorRow(LstVwLessons);
  if (const std::optional<std::size_t> row =
          typeAhead_.Type(views, from, character.utf8_string(), TypeAhead::Clock::now())) {
    ChooseFound(static_cast<unsigned>(*row));
  }
  return true;
}

void TfrmMain::SaveProgress() { practice_->Save(); }

void TfrmMain::LessonsRead() {
  if (setup_.store == nullptr) return;
  const ProgressRows rows = RowsOfProgress(lessons_, setup_.store->Progress(), setup_.courseFolder);
  for (const std::size_t row : rows.watched) MarkWatched(row, true);
  lastPlayedRow_ = rows.lastPlayed;
  if (focused_) RestFocusOnLastPlayed();
  TellPlan();
}

void TfrmMain::TellPlan() {
  if (setup_.store == nullptr) return;
  practice_->Save();  // this run's practice and sections among it
  plan_ = plan::PlanFor(lessons_, setup_.store->Progress(), setup_.store->Log(),
                        setup_.courseFolder, practice::Today());
  const std::string line = plan::DueLine(plan_);
  if (line.empty() && planLine_ == nullptr) return;
  if (planLine_ == nullptr) {
    // Made with the first section saved: without one the window has only
    // its own controls, for screen readers too.
    planLine_ = new wxHyperlinkCtrl(Panel1, wxID_ANY, Text(line), "", wxDefaultPosition,
                                    wxDefaultSize, wxHL_ALIGN_LEFT);
    const Rect r = ScaleRect(layout::kLblPlan, scale_);
    planLine_->SetSize(r.left, r.top, r.width, r.height);
    planLine_->MoveAfterInTabOrder(LstVwLessons);
    // The practice page, not a browser.
    planLine_->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) { ShowPracticePage(); });
  } else if (!line.empty()) {
    planLine_->SetLabel(Text(line));
  }
  planLine_->Show(!line.empty() && !Searching());
}

void TfrmMain::DrillFromPlan(std::size_t index) {
  if (index >= pagePlan_.size()) return;
  const plan::PlanItem item = pagePlan_[index];
  if (item.row >= lessons_.size()) return;
  // A lesson that search hides is shown again to be chosen.
  if (!lessonList_->RowOf(item.row)) CloseSearch();
  const std::optional<unsigned> shown = lessonList_->RowOf(item.row);
  if (!shown) return;
  drillAt_ = item;
  const wxDataViewItem listed = lessonList_->GetItem(*shown);
  LstVwLessons->Select(listed);
  LstVwLessons->EnsureVisible(listed);
  TakeChoice(static_cast<int>(item.row));
}

void TfrmMain::RestFocusOnLastPlayed() {
  if (!lastPlayedRow_ || playingRow_ != -1 || SelectedRow() != wxNOT_FOUND) return;
  if (const std::optional<unsigned> row = lessonList_->RowOf(*lastPlayedRow_)) {
    forms::PutCursorOn(LstVwLessons, *row);
  }
}

void TfrmMain::MarkWatched(std::size_t row, bool watched) {
  if (lessonList_->Watched(row) == watched) return;
  lessonList_->SetWatched(row, watched);
  if (const std::optional<unsigned> shown = lessonList_->RowOf(row)) {
    forms::SetRowDescription(LstVwLessons, *shown, RowDescription(row));
  }
}

bool TfrmMain::TakeAccessKey(const wxKeyEvent& event) {
  if (event.GetModifiers() != wxMOD_ALT) return false;
  const auto same = [code = event.GetKeyCode()](char key) {
    return std::toupper(static_cast<unsigned char>(key)) == code;
  };
  if (same(kLessonsAccessKey)) {
    LstVwLessons->SetFocus();
    return true;
  }
  for (const auto& [button, key] : accessKeys_) {
    if (!same(key) || !button->IsShown() || !button->IsEnabled()) continue;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return true;
  }
  return false;
}

int TfrmMain::Px(int designPixels) const { return ScalePixels(designPixels, scale_); }

void TfrmMain::BuildLayout() {
  // The desktop's text size, as far as the screen has room for the window:
  // a control off the screen could not be reached.
  scale_ = FittingScale(forms::LayoutScale(this), layout::kClientWidth, layout::kClientHeight,
                        forms::kFrameAllowanceWidth, forms::kFrameAllowanceHeight,
                        forms::WorkArea(this));
  auto at = [this](wxWindow* w, const Rect& design) {
    const Rect r = ScaleRect(design, scale_);
    w->SetSize(r.left, r.top, r.width, r.height);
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
  Label2 =
      new wxStaticText(Panel1, wxID_ANY, Text(WithAccessKey(kLessonsLabel, kLessonsAccessKey)));
  Label2->SetFont(PixelFont(Px(forms::kLabelFontPixels),
                            {"Arial", "Liberation Sans", "DejaVu Sans"}, true, true));
  Label2->Move(Px(layout::kLabel2.left), Px(layout::kLabel2.top));

  LstVwLessons = new wxDataViewCtrl(Panel1, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxDV_SINGLE | wxDV_NO_HEADER);
  at(LstVwLessons, layout::kLstVwLessons);
  LstVwLessons->SetFont(
      PixelFont(Px(forms::kListFontPixels), {"Tahoma", "DejaVu Sans", "Liberation Sans"}));
  lessonList_ = new forms::LessonListModel(lessons_);
  LstVwLessons->AssociateModel(lessonList_.get());
  using Column = forms::LessonListModel::Column;
  LstVwLessons->AppendIconTextColumn(Text(kTitleColumn), Column::kTitle, wxDATAVIEW_CELL_INERT,
                                     Px(layout::kTitleColumnWidth));
  for (const auto& [title, column] : {std::pair{kVideoSourceColumn, Column::kVideoPage},
                                      std::pair{kHtmlSourceColumn, Column::kWorkbookPage},
                                      std::pair{kWordSourceColumn, Column::kDocument}}) {
    // The paths stay out of sight, as they always have.
    LstVwLessons->AppendTextColumn(Text(title), column, wxDATAVIEW_CELL_INERT, 0)->SetHidden(true);
  }
  // The label names the list for screen readers, and its access key leads
  // to it.
  forms::LabelFor(Label2, LstVwLessons);
  LstVwLessons->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent&) {
    // The list reports a change once for each real change of the selection;
    // GTK also reports clicks on the row that is already selected, which
    // change nothing and must not reload a playing video.
    const int row = SelectedRow();
    // Filtering the list takes its selection away, and a lesson that
    // does not match is not shown: neither is a choice.
    if (filtering_ || (row == wxNOT_FOUND && lessonList_->Filtered())) return;
    if (row == lastSelection_) return;
    TakeChoice(row);
  });
  // Enter or a double click on the lesson already chosen: a moment of its
  // video that search found plays.
  LstVwLessons->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent& event) {
    event.Skip();
    PlayFoundMoment(SelectedRow());
  });

  // Each button has an access key, none two alike in the window.
  auto button = [&](wxWindow* parent, std::string_view caption, char key, const Rect& r,
                    void (TfrmMain::*handler)()) {
    auto* b = new wxButton(parent, wxID_ANY, Text(WithAccessKey(caption, key)));
    accessKeys_.push_back({b, key});
    at(b, r);
    b->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); });
    return b;
  };
  auto bevel = [&](const Rect& r) {
    // A lowered line along the bottom of its box.
    auto* line = new wxStaticLine(Panel1, wxID_ANY);
    line->SetSize(Px(r.left), Px(r.top + r.height) - 2, Px(r.width), 2);
    return line;
  };
  BBtnAbout = button(Panel1, kAboutButton, 'A', layout::kBBtnAbout, &TfrmMain::BBtnAboutClick);
  Bevel2 = bevel(layout::kBevel2);
  BBtnWebsite =
      button(Panel1, kWebsiteButton, 'W', layout::kBBtnWebsite, &TfrmMain::BBtnWebsiteClick);
  BBtnOnlineHelp = button(Panel1, kOnlineHelpButton, 'H', layout::kBBtnOnlineHelp,
                          &TfrmMain::BBtnOnlineHelpClick);
  Bevel1 = bevel(layout::kBevel1);
  BBtnExit = button(Panel1, kExitButton, 'x', layout::kBBtnExit, &TfrmMain::BBtnExitClick);

  Panel2 = new PictureStrip(this);
  at(Panel2, layout::kPanel2);
  Image1 = new wxStaticBitmap(Panel2, wxID_ANY, wxBitmapBundle());
  at(Image1, layout::kImage1);
  FollowTheme();
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
    event.Skip();
    FollowTheme();
  });
  forms::SetAccessibleName(Image1, std::string(kBannerName));

  Panel3 = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
  at(Panel3, layout::kPanel3);
  WbBrwsrVideo = setup_.pageViews(Panel3);
  at(WbBrwsrVideo->Window(), layout::kWbBrwsrVideo);
  WbBrwsrVideo->OnNewWindow([this](const std::string& url) { OpenWebPage(*setup_.shell, url); });
  // The plan's rows on the practice page drill their sections; such a link
  // on any other page leads nowhere.
  WbBrwsrVideo->OnLinkFollowed([this](const std::string& url) {
    const std::optional<std::size_t> index = plan::DrillOf(url);
    if (!index) return false;
    if (!setup_.practicePage.empty() &&
        SamePage(WbBrwsrVideo->CurrentUrl(), FileUrlFromPath(setup_.practicePage))) {
      CallAfter([this, at = *index] { DrillFromPlan(at); });
    }
    return true;
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    if (!hiddenForVideo_.empty()) FillWithPageView();
  });
  BBtnShowWkbk =
      button(Panel3, kShowWorkbookButton, 'S', layout::kBBtnShowWkbk, &TfrmMain::BBtnShowWkbkClick);
  BBtnShowWkbk->SetBitmap(forms::LoadPicture(forms::Picture::kGlyphOpenBook));
  BBtnHideWkbk =
      button(Panel3, kHideWorkbookButton, 'd', layout::kBBtnHideWkbk, &TfrmMain::BBtnHideWkbkClick);
  BBtnHideWkbk->SetBitmap(forms::LoadPicture(forms::Picture::kGlyphClosedBook));
  BBtnHideWkbk->Hide();
  BBtnOpenInWord = button(Panel3, kOpenInWordButton, 'O', layout::kBBtnOpenInWord,
                          &TfrmMain::BBtnOpenInWordClick);
  BBtnOpenInWord->SetBitmap(forms::LoadPicture(forms::Picture::kGlyphDocument));
  for (wxButton* b : {BBtnShowWkbk, BBtnHideWkbk, BBtnOpenInWord}) b->SetBitmapMargins(Px(4), 0);
}

void TfrmMain::FollowTheme() {
  // The banner strip is white with the logo on it; on a dark desktop it
  // takes the window's colour and the logo's dark-ground picture instead.
  const bool dark = wxSystemSettings::GetAppearance().IsDark();
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  Panel2->SetBackgroundColour(dark ? GetBackgroundColour() : *wxWHITE);
  // A new picture resizes the control to the picture's own size; the
  // layout's place, at the desktop's scale, is put back.
  const wxRect place = Image1->GetRect();
  Image1->SetBitmap(
      forms::LoadPicture(dark ? forms::Picture::kLogoBannerDark : forms::Picture::kLogoBanner));
  Image1->SetSize(place);
  Refresh();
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
    // The keyboard follows the video: a hidden control would take no key,
    // and the practice keys would go nowhere.
    focusBeforeVideo_ = wxWindow::FindFocus();
    for (wxWindow* w : hiddenForVideo_) w->Hide();
    forms::SetResizable(this, true);
    FillWithPageView();
    video->SetFocus();
  } else {
    forms::SetResizable(this, true);
    for (wxWindow* w : hiddenForVideo_) w->Show();
    hiddenForVideo_.clear();
    Panel3->SetSize(panel3Rect_);
    video->SetSize(videoRect_);
    SetClientSize(Px(layout::kClientWidth), Px(layout::kClientHeight));
    forms::SetResizable(this, false);
    if (focusBeforeVideo_ != nullptr && focusBeforeVideo_->IsShownOnScreen()) {
      focusBeforeVideo_->SetFocus();
    }
    focusBeforeVideo_ = nullptr;
  }
}

void TfrmMain::FillScreenWithVideo(bool on) {
  if (on == IsFullScreen()) return;
  if (on) {
    SetVideoFullScreen(true);
    ShowFullScreen(true);
  } else {
    ShowFullScreen(false);
    SetVideoFullScreen(false);
  }
}

void TfrmMain::FillWithPageView() {
  Panel3->SetSize(wxRect(wxPoint(0, 0), GetClientSize()));
  WbBrwsrVideo->Window()->SetSize(wxRect(wxPoint(0, 0), Panel3->GetClientSize()));
}

void TfrmMain::FormCreate() {
  SetPosition(wxPoint(0, GetPosition().y));
  LoadLessons();
  const std::string welcome = platform::ExpandPath(kWelcomePage);
  practice_->PageAsked(welcome, false);
  WbBrwsrVideo->Navigate(welcome);
}

void TfrmMain::LoadLessons() {
  if (catalogueError_) std::rethrow_exception(std::exchange(catalogueError_, nullptr));
  std::optional<LessonTable> catalogue = std::exchange(catalogue_, std::nullopt);
  if (!catalogue) {
    ShowErrorMessage(std::string(kMissingCatalogueMessage));
    setup_.requestQuit();
    return;
  }
  lessons_ = std::move(*catalogue);
  lessonList_->Refresh();
}

int TfrmMain::SelectedRow() const {
  const wxDataViewItem item = LstVwLessons->GetSelection();
  // While search shows other lessons, the one chosen is chosen still:
  // its document is the one Word opens.
  if (!item.IsOk()) return lessonList_->Filtered() ? lastSelection_ : wxNOT_FOUND;
  const std::optional<std::size_t> lesson = lessonList_->LessonAt(lessonList_->GetRow(item));
  return lesson ? static_cast<int>(*lesson) : wxNOT_FOUND;
}

void TfrmMain::ShowPracticePage() {
  if (setup_.practicePage.empty()) return;
  practice::CourseLog log{.course = setup_.courseFolder};
  practice::TakeDays takeDays;
  if (setup_.store != nullptr) {
    TellPlan();  // this run's practice up to now among it, saved
    log = setup_.store->Log();
    takeDays = takes::TakeDaysOf(setup_.store->Takes());
  }
  pagePlan_ = plan_.due;
  const std::string failed = platform::WriteFileAtomically(
      setup_.practicePage,
      practice::PracticePage(lessons_, log, setup_.courseFolder, practice::Today(), takeDays,
                             plan::PlanHtml(plan_)));
  if (!failed.empty()) {
    ShowErrorMessage(OpenFailedMessage(setup_.practicePage));
    return;
  }
  // Any lesson, the one played last too, is chosen from here as ever.
  pagePace_.Stop();
  filtering_ = true;
  LstVwLessons->UnselectAll();
  filtering_ = false;
  lastSelection_ = wxNOT_FOUND;
  playingRow_ = wxNOT_FOUND;
  BBtnOpenInWord->Disable();
  practice_->PageAsked(setup_.practicePage, false);
  WbBrwsrVideo->Navigate(setup_.practicePage);
}

void TfrmMain::ShowKeyList() {
  if (keyList_ == nullptr) keyList_ = new KeyListWindow(this, setup_.bindings);
  keyList_->Open();
}

bool TfrmMain::Searching() const { return search_ != nullptr && search_->IsOpen(); }

void TfrmMain::OpenSearch() {
  if (lessons_.size() == 0) return;
  if (search_ == nullptr) {
    search_ = std::make_unique<SearchField>(Panel1, [this] {
      // The reading threads get copies: the window may change its own
      // meanwhile.
      auto lessons = std::make_shared<const std::vector<LessonEntry>>(lessons_.Rows());
      auto notes = std::make_shared<const std::vector<practice::Notes>>(searchedNotes_);
      return std::make_unique<search::CourseSearch>(
          setup_.searchIndex, search::LessonsOfCourse(lessons, notes, setup_.courseFolder),
          search::SearchThreads(std::thread::hardware_concurrency()));
    });
    wxSearchCtrl* field = search_->Field();
    field->SetFont(LstVwLessons->GetFont());
    field->MoveBeforeInTabOrder(LstVwLessons);
    forms::SetAccessibleName(search_->TypingPart(), std::string(kSearchFieldName));
    search_->Status()->MoveAfterInTabOrder(LstVwLessons);
    search_->filtered = [this](std::optional<std::vector<std::size_t>> lessons) {
      ShowFound(std::move(lessons));
    };
    search_->enter = [this] {
      if (lessonList_->GetCount() > 0) ChooseFound(0);
    };
    search_->down = [this] {
      if (lessonList_->GetCount() == 0) return;
      LstVwLessons->SetFocus();
      const int selected = LstVwLessons->GetSelection().IsOk()
                               ? static_cast<int>(lessonList_->GetRow(LstVwLessons->GetSelection()))
                               : -1;
      if (selected < 0) forms::PutCursorOn(LstVwLessons, 0);
    };
    search_->escape = [this] { CloseSearch(); };
    search_->where = [this] { return WhereFound(); };
  }
  // The index has the student's notes as they were when it was made: notes
  // written since make it anew.
  practice_->Save();
  std::vector<practice::Notes> notes(lessons_.size());
  if (setup_.store != nullptr) {
    const auto& kept = setup_.store->Progress().lessons;
    for (std::size_t row = 0; row < lessons_.size(); ++row) {
      const auto it = kept.find(LessonKey(lessons_[row].videoPage, setup_.courseFolder));
      if (it != kept.end()) notes[row] = it->second.notes;
    }
  }
  if (notes != searchedNotes_) {
    if (search_->Search() != nullptr) search_->Outdated();
    searchedNotes_ = std::move(notes);
  }
  PlaceList(true);
  search_->Open();
}

void TfrmMain::CloseSearch() {
  if (!Searching()) return;
  search_->Close();
  PlaceList(false);
  LstVwLessons->SetFocus();
}

void TfrmMain::PlaceList(bool searching) {
  const auto at = [this](wxWindow* w, const Rect& design) {
    const Rect r = ScaleRect(design, scale_);
    w->SetSize(r.left, r.top, r.width, r.height);
  };
  at(LstVwLessons, searching ? layout::kLstVwLessonsSearching : layout::kLstVwLessons);
  if (planLine_ != nullptr) planLine_->Show(!searching && plan_.sections > 0);
  if (search_ == nullptr) return;
  at(search_->Field(), layout::kEdtSearch);
  at(search_->Status(), layout::kLblSearch);
}

void TfrmMain::ShowFound(std::optional<std::vector<std::size_t>> lessons) {
  filtering_ = true;
  lessonList_->Show(std::move(lessons));
  // The chosen lesson stays chosen, and in sight, wherever it shows.
  const std::optional<unsigned> chosen =
      lastSelection_ >= 0 ? lessonList_->RowOf(static_cast<std::size_t>(lastSelection_))
                          : std::nullopt;
  if (chosen) {
    const wxDataViewItem item = lessonList_->GetItem(*chosen);
    LstVwLessons->Select(item);
    LstVwLessons->EnsureVisible(item);
  }
  filtering_ = false;
  // Screen readers hear where each lesson matched (the first rows: a
  // reader reaches no further before the next key).
  constexpr unsigned kMostDescribed = 500;
  const unsigned rows = std::min(lessonList_->GetCount(), kMostDescribed);
  for (unsigned row = 0; row < rows; ++row) {
    if (const std::optional<std::size_t> lesson = lessonList_->LessonAt(row)) {
      forms::SetRowDescription(LstVwLessons, row, RowDescription(*lesson));
    }
  }
}

void TfrmMain::ChooseFound(unsigned row) {
  const std::optional<std::size_t> lesson = lessonList_->LessonAt(row);
  if (!lesson) return;
  const wxDataViewItem item = lessonList_->GetItem(row);
  LstVwLessons->SetFocus();
  LstVwLessons->Select(item);
  LstVwLessons->EnsureVisible(item);
  if (static_cast<int>(*lesson) == lastSelection_) {
    PlayFoundMoment(lastSelection_);  // chosen already: only the moment
    return;
  }
  TakeChoice(static_cast<int>(*lesson));
}

void TfrmMain::PlayFoundMoment(int row) {
  if (row == wxNOT_FOUND || row != playingRow_ || pagePace_.IsRunning()) return;
  if (const std::optional<double> moment = FoundAt(static_cast<std::size_t>(row))) {
    practice_->PlayFrom(*moment);
  }
}

void TfrmMain::TakeChoice(int row) {
  lastSelection_ = row;
  TellWhereFound();
  if (const std::optional<double> moment = FoundAt(static_cast<std::size_t>(row))) {
    startAt_ = std::pair{static_cast<std::size_t>(row), *moment};
  }
  LstVwLessonsChange();
}

void TfrmMain::TellWhereFound() {
  if (Searching()) search_->Retell();
}

std::string TfrmMain::WhereFound() const {
  if (!Searching()) return {};
  // The chosen lesson's, when it is among those found; else the first's.
  std::optional<std::size_t> lesson;
  if (lastSelection_ >= 0 && lessonList_->RowOf(static_cast<std::size_t>(lastSelection_))) {
    lesson = static_cast<std::size_t>(lastSelection_);
  } else {
    lesson = lessonList_->LessonAt(0);
  }
  const std::optional<search::Match> match = lesson ? search_->Where(*lesson) : std::nullopt;
  return match ? search::WhereText(*match) : std::string();
}

std::optional<double> TfrmMain::FoundAt(std::size_t lesson) const {
  if (!Searching()) return std::nullopt;
  const std::optional<search::Match> match = search_->Where(lesson);
  if (!match || (match->where != search::Match::Where::kChapter &&
                 match->where != search::Match::Where::kNote)) {
    return std::nullopt;
  }
  return match->time;
}

std::string TfrmMain::RowDescription(std::size_t lesson) const {
  std::string description =
      lessonList_->Watched(lesson) ? std::string(kWatchedDescription) : std::string();
  if (Searching()) {
    if (const std::optional<search::Match> match = search_->Where(lesson)) {
      if (!description.empty()) description += ". ";
      description += search::WhereText(*match);
    }
  }
  return description;
}

void TfrmMain::LstVwLessonsChange() {
  const int row = SelectedRow();
  if (row == wxNOT_FOUND) {
    BBtnOpenInWord->Disable();
    return;
  }
  // The button follows the lesson once its pages have been asked for: a
  // navigation that fails leaves it as it was.
  const PagePacer::Answer answer = pacer_.Choose(row, std::chrono::steady_clock::now());
  if (answer.step == PagePacer::Step::kSendNow) {
    SendLessonPages();
  } else if (answer.step == PagePacer::Step::kStartTimer) {
    pagePace_.StartOnce(static_cast<int>(answer.wait.count()));
  }
}

void TfrmMain::SendLessonPages() {
  pagePace_.Stop();
  const int row = pacer_.Send(std::chrono::steady_clock::now());
  if (row == wxNOT_FOUND) return;
  const LessonEntry lesson = lessons_[static_cast<std::size_t>(row)];
  playingRow_ = row;
  practice_->PageAsked(lesson.videoPage, true);
  if (startAt_ && startAt_->first == static_cast<std::size_t>(row)) {
    practice_->PlayFrom(startAt_->second);
  }
  startAt_.reset();
  if (drillAt_ && drillAt_->row == static_cast<std::size_t>(row)) {
    practice_->Drill(plan::SpanOf(drillAt_->section), drillAt_->suggestedSpeed);
  }
  drillAt_.reset();
  WbBrwsrVideo->Navigate(lesson.videoPage);
  if (workbook_ != nullptr) workbook_->ShowPage(lesson.workbookPage);
  BBtnOpenInWord->Enable(!lesson.document.empty());
}

void TfrmMain::AfterPlaced(std::function<void()> then) {
  if (placed_) {
    then();
  } else {
    afterPlaced_ = std::move(then);
  }
}

void TfrmMain::WorkbookClosed() {
  const bool hadFocus = forms::HasFocusIn(this, BBtnHideWkbk);
  BBtnShowWkbk->Show();
  BBtnHideWkbk->Hide();
  // The keyboard focus never stays on a hidden button.
  if (hadFocus) BBtnShowWkbk->SetFocus();
}

void TfrmMain::BBtnShowWkbkClick() {
  const bool hadFocus = forms::HasFocusIn(this, BBtnShowWkbk);
  workbook_->ShowWorkbook(!workbook_->IsShownOrOpening());
  BBtnShowWkbk->Hide();
  BBtnHideWkbk->Show();
  if (hadFocus) BBtnHideWkbk->SetFocus();
}

void TfrmMain::BBtnHideWkbkClick() {
  const bool hadFocus = forms::HasFocusIn(this, BBtnHideWkbk);
  workbook_->ShowWorkbook(!workbook_->IsShownOrOpening());
  BBtnShowWkbk->Show();
  BBtnHideWkbk->Hide();
  if (hadFocus) BBtnShowWkbk->SetFocus();
}

void TfrmMain::BBtnExitClick() { Close(); }

void TfrmMain::BBtnOpenInWordClick() {
  const int row = SelectedRow();
  if (row == wxNOT_FOUND) return;
  const std::string document = lessons_[static_cast<std::size_t>(row)].document;
  if (!platform::PathExists(document)) {
    ShowErrorMessage(std::string(kMissingDocumentMessage));
    return;
  }
  // Straight to the desktop: no window events run between the test and the
  // request.
  if (!ShellOpenFile(*setup_.shell, document).accepted()) {
    ShowErrorMessage(OpenFailedMessage(document));
  }
}

void TfrmMain::BBtnWebsiteClick() {
  OpenWebPage(*setup_.shell, CourseLink(setup_.website, kWebsitePath));
}

void TfrmMain::BBtnOnlineHelpClick() {
  OpenWebPage(*setup_.shell, CourseLink(setup_.website, kOnlineHelpPath));
}

void TfrmMain::BBtnAboutClick() {
  // The application's box, owned by no window; every window of the program
  // waits for it, and the focus goes back where it was.
  wxWindow* focus = wxWindow::FindFocus();
  ShowMessageBox(std::string(kAboutTitle), DisplayText(kAboutText), BoxIcon::kNone);
  if (focus != nullptr) focus->SetFocus();
}

void CreateMainWindow(MainWindowSetup setup) {
  frmMain = new TfrmMain();
  try {
    frmMain->Construct(std::move(setup));
  } catch (...) {
    frmMain->Destroy();
    frmMain = nullptr;
    throw;
  }
  wxTheApp->SetTopWindow(frmMain);
}

}  // namespace corvanta
