#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/workbookview.h"
#include "core/catalogue.h"
#include "core/pacing.h"
#include "core/type_ahead.h"
#include "pageview/pageview.h"
#include "plan/plan.h"
#include "platform/shell_open.h"
#include "practice/bindings.h"
#include "practice/log.h"
#include "practice/rules.h"

class wxButton;
class wxKeyEvent;
class wxDataViewCtrl;
class wxHyperlinkCtrl;
class wxPanel;
class wxStaticBitmap;
class wxStaticLine;
class wxStaticText;

namespace corvanta {
class KeyListWindow;
class PracticeCompanion;
namespace store {
class CourseStore;
}  // namespace store
class SearchField;
namespace forms {
class FrameWait;
class LessonListModel;
}  // namespace forms

// What the main window needs from whoever creates it.
struct MainWindowSetup {
  PageViewFactory pageViews;
  // Where the workbook documents and the course links go.
  platform::DesktopShell* shell = nullptr;
  // The course website; the website and help buttons open pages below it.
  std::string website;
  // Asks the program to end (closing the main window, a missing catalogue).
  std::function<void()> requestQuit;
  // Reports an error that a handler raised and nothing dealt with.
  std::function<void(std::exception_ptr)> reportError;
  // The course's catalogue, as LoadCatalogue gives it (which is what is
  // read when this is not given). Asked for once, when the window is built.
  std::function<std::optional<LessonTable>()> catalogue;
  // Throws when no page view could ever start (there is no web engine).
  // Asked when the catalogue is missing, before that is reported: such a
  // start ends as soon as the window is seen, before a page view would
  // have tried its engine, and a window that cannot show pages is no
  // window to build.
  std::function<void()> pageViewsCanStart;
  // Where each lesson's progress and the practice log are kept; nothing is
  // kept without it.
  store::CourseStore* store = nullptr;
  // Where the course's practice page is written to be shown (Ctrl+L).
  std::string practicePage;
  // The file the search's index is kept in from one run to the next; "":
  // it is made in memory each time.
  std::string searchIndex;
  // Where the count-in's clicks are written as files for a page engine
  // that plays them only so (Windows'); "": nowhere.
  std::string soundFolder;
  // The course folder, against which a lesson's progress is named.
  std::string courseFolder;
  // The student's own keys (the keys file).
  practice::Bindings bindings;
  // The page views show pages with Windows' engine (as pageViews' views do,
  // or a view that works as it does): the practice room asks the page for
  // its reports and tells the student what that engine plays.
  bool windowsPageEngine = false;
};

// The window the student works in: the logo banner, the lesson list, the
// page view that plays the chosen lesson's video page, and the commands.
class TfrmMain : public wxFrame {
 public:
  TfrmMain();
  ~TfrmMain() override;
  // Builds the window from its layout, then runs FormCreate. Errors inside
  // FormCreate go to the application error box; errors while building the
  // window (the page view cannot be made, say) pass out.
  void Construct(MainWindowSetup setup);

  // The workbook window this window shows, hides and sends to the chosen
  // lesson's workbook page. Until it is given, choosing a lesson sends only
  // this window's page view.
  void SetWorkbookWindow(WorkbookView* workbook) { workbook_ = workbook; }
  // The workbook window closed itself: "Show Workbook Window" comes back.
  void WorkbookClosed();

  // Calls `then` once the desktop has framed and placed this window for the
  // first time (at once where it already has): its outer size and top are
  // the desktop's from then on.
  void AfterPlaced(std::function<void()> then);

  wxPanel* Panel1 = nullptr;
  wxStaticText* Label2 = nullptr;
  wxDataViewCtrl* LstVwLessons = nullptr;
  wxPanel* Panel2 = nullptr;
  wxStaticBitmap* Image1 = nullptr;
  wxPanel* Panel3 = nullptr;
  std::unique_ptr<PageView> WbBrwsrVideo;
  wxButton* BBtnWebsite = nullptr;
  wxButton* BBtnExit = nullptr;
  wxButton* BBtnShowWkbk = nullptr;
  wxButton* BBtnOpenInWord = nullptr;
  wxButton* BBtnHideWkbk = nullptr;
  wxButton* BBtnOnlineHelp = nullptr;
  wxButton* BBtnAbout = nullptr;

  // Writes the lessons' progress now (the program ends).
  void SaveProgress();
  // Every lesson of the list has been read: the rows show the student's
  // progress, and until a lesson is chosen the list's cursor rests on the
  // lesson played last.
  void LessonsRead();

  // The lessons of the list, in its order.
  const LessonTable& Lessons() const { return lessons_; }
  // The chosen lesson, as its row of the catalogue (the list may show only
  // some lessons, and the chosen one need not be among them); -1 when no
  // lesson is chosen.
  int SelectedRow() const;

  // Search (Ctrl+F): the field above the list, the list showing only the
  // lessons that match, and back to every lesson (Esc).
  void OpenSearch();
  void CloseSearch();
  bool Searching() const;
  // The course's practice page in the page view (Ctrl+L); the chosen lesson
  // is chosen no more, so that any lesson may be chosen from there.
  void ShowPracticePage();
  // The field and its line, while the window has them (the tests' way in).
  SearchField* Search() const { return search_.get(); }

  void FormCreate();
  void LstVwLessonsChange();
  void BBtnShowWkbkClick();
  void BBtnExitClick();
  void BBtnHideWkbkClick();
  void BBtnOpenInWordClick();
  void BBtnWebsiteClick();
  void BBtnOnlineHelpClick();
  void BBtnAboutClick();

 private:
  // The window's own widgets that nothing else reaches; the rest above are
  // the tests' way in.
  wxStaticLine* Bevel1 = nullptr;
  wxStaticLine* Bevel2 = nullptr;
  // Under the list: how many saved sections are due today; the practice
  // page at a click. None until a section is saved; hidden while searching.
  wxHyperlinkCtrl* planLine_ = nullptr;

  // The plan for today anew, from what the store keeps: the line under
  // the list tells it.
  void TellPlan();
  // The practice page's row `index` of the plan was clicked: its lesson is
  // chosen and drills its section.
  void DrillFromPlan(std::size_t index);

  // Alt and a button's access key, from anywhere in the window: the
  // button's command, or the list's focus for the list's label.
  bool TakeAccessKey(const wxKeyEvent& event);
  bool TakePracticeKey(const wxKeyEvent& event);
  // A key of the keys file's, outside the page (whose script hears its
  // own); `givenBack` when the file binds it to nothing, so that it is
  // the focus's own and no practice key.
  bool TakeBoundKey(const wxKeyEvent& event, bool& givenBack);
  bool TakeListTyping(const wxKeyEvent& event);
  bool PlayerKeysArePractice(bool space) const;
  // The focus is in the page view's page (not on its empty box); in the
  // lesson list.
  bool FocusInPage() const;
  bool FocusInList() const;
  void ShowKeyList();
  static constexpr char kLessonsAccessKey = 'L';
  std::vector<std::pair<wxButton*, char>> accessKeys_;

  // The main window's own keys of the key table (Ctrl+F, Ctrl+L), and Esc
  // while searching.
  bool TakeWindowKey(const wxKeyEvent& event);
  // The lesson of `row` (the catalogue's) is the student's choice: both
  // views follow, from a moment search found in it.
  void TakeChoice(int row);
  // The lesson of `row`, chosen and playing already, plays from the moment
  // search found in it, if any.
  void PlayFoundMoment(int row);
  // The list shows these lessons (rows of the catalogue), or every one; the
  // chosen lesson stays chosen where it shows.
  void ShowFound(std::optional<std::vector<std::size_t>> lessons);
  // Chooses the lesson in the list's row `row` as a click would; a chapter
  // or a note that search found in it plays from its time.
  void ChooseFound(unsigned row);
  // The line under the list tells anew where the chosen lesson matched.
  void TellWhereFound();
  // Where the chosen lesson matched, when it is among those found; else
  // where the first found did.
  std::string WhereFound() const;
  // Where search found the lesson, when that is a moment of its video.
  std::optional<double> FoundAt(std::size_t lesson) const;
  // What a screen reader says of a lesson's row besides its title.
  std::string RowDescription(std::size_t lesson) const;
  void PlaceList(bool searching);

  void LoadLessons();
  // Sends both page views to the selected lesson's pages.
  void SendLessonPages();
  void BuildLayout();
  // The desktop's light or dark theme, in the program's own pictures.
  void FollowTheme();
  int Px(int designPixels) const;
  // A video in full screen: the window grows to the screen (the desktop
  // does that) and the page view fills it; everything is put back after.
  void SetVideoFullScreen(bool on);
  // The page's video fills the page view, which fills the screen: the
  // window goes full screen itself.
  void FillScreenWithVideo(bool on);
  void FillWithPageView();
  void MarkWatched(std::size_t row, bool watched);
  // The list's cursor goes to the lesson played last, unless the student
  // has chosen one since the start.
  void RestFocusOnLastPlayed();

  MainWindowSetup setup_;
  WorkbookView* workbook_ = nullptr;
  // The catalogue as the window was built, for LoadLessons, or the error
  // that reading it raised.
  std::optional<LessonTable> catalogue_;
  std::exception_ptr catalogueError_;
  LessonTable lessons_;
  wxObjectDataPtr<forms::LessonListModel> lessonList_;
  int lastSelection_ = -1;            // the row the last change report saw selected
  TypeAhead typeAhead_;               // the list's, finding a lesson by its title
  KeyListWindow* keyList_ = nullptr;  // the list of keys, once asked for (the window's child)
  int playingRow_ = -1;               // the row whose pages were sent last
  std::optional<std::size_t> lastPlayedRow_;
  // While the selection races, the pages follow it at a pace (PageDelay).
  PagePacer pacer_;
  std::unique_ptr<PracticeCompanion> practice_;
  std::unique_ptr<SearchField> search_;
  // The student's notes, lesson by lesson, that search's index was made
  // with: different ones make it anew.
  std::vector<practice::Notes> searchedNotes_;
  bool filtering_ = false;  // the list is being filtered: its reports are no choice
  // A lesson chosen at a moment search found: it plays from there.
  std::optional<std::pair<std::size_t, double>> startAt_;
  plan::Plan plan_;                        // as the line under the list tells it
  std::vector<plan::PlanItem> pagePlan_;   // the rows of the practice page shown
  std::optional<plan::PlanItem> drillAt_;  // a lesson chosen from them: it drills
  wxTimer pagePace_;
  practice::KeyPresses keyPresses_{{}};
  wxTimer holdTimer_;
  // Keys coming up anywhere in the program (the window hears only their
  // going down).
  class KeyUpWatch;
  std::unique_ptr<KeyUpWatch> keyUps_;
  double scale_ = 1.0;
  bool focused_ = false;
  std::vector<wxWindow*> hiddenForVideo_;
  wxWindow* focusBeforeVideo_ = nullptr;
  wxRect panel3Rect_, videoRect_;
  bool placed_ = false;  // the desktop has framed and placed the window
  std::unique_ptr<forms::FrameWait> framed_;
  std::function<void()> afterPlaced_;  // told when it has
};

extern TfrmMain* frmMain;

// Creates frmMain; frmMain names the window from before its construction
// begins and is cleared again when construction fails.
void CreateMainWindow(MainWindowSetup setup);

}  // namespace corvanta
