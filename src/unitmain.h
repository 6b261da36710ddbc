#pragma once

#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "pageview/pageview.h"

class wxBitmapButton;
class wxButton;
class wxDataViewEvent;
class wxDataViewListCtrl;
class wxPanel;
class wxStaticBitmap;
class wxStaticLine;
class wxStaticText;

namespace corvanta {
namespace forms {
class PlacementWatch;
}

// The window the student works in: the logo banner, the lesson list, the
// page view that plays the chosen lesson's video page, and the commands.
class TfrmMain : public wxFrame {
 public:
  TfrmMain();
  // Builds the window from its layout, then runs FormCreate. Errors inside
  // FormCreate go to the application error box; errors while building the
  // window (the page view cannot be made, say) pass out.
  void Construct();

  wxPanel* Panel1 = nullptr;
  wxStaticText* Label2 = nullptr;
  wxDataViewListCtrl* LstVwLessons = nullptr;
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
  wxStaticLine* Bevel1 = nullptr;
  wxStaticLine* Bevel2 = nullptr;
  wxButton* BBtnAbout = nullptr;

  // A row of the lesson list, by position: its caption, the three paths of
  // its hidden columns and its icon.
  std::size_t LessonCount() const;
  LessonEntry Lesson(std::size_t row) const;
  int SelectedRow() const;  // -1 when no row is selected

  // The layout's scale on this desktop (1 at 96 pixels per inch and normal
  // text size).
  double LayoutScale() const { return scale_; }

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
  void LoadLessons();
  void AppendLesson(LessonEntry&& lesson);
  void BuildLayout();
  int Px(int designPixels) const;
  void OnSelectionChanged(wxDataViewEvent& event);
  // A video in full screen: the window grows to the screen (the desktop
  // does that) and the page view fills it; everything is put back after.
  void SetVideoFullScreen(bool on);
  void FillWithPageView();

  int lastSelection_ = -1;  // the row the last change report saw selected
  double scale_ = 1.0;
  bool focused_ = false;
  std::vector<wxWindow*> hiddenForVideo_;
  wxRect panel3Rect_, videoRect_;
  std::unique_ptr<forms::PlacementWatch> placement_;
};

extern TfrmMain* frmMain;

// Creates frmMain; frmMain names the window from before its construction
// begins and is cleared again when construction fails.
void CreateMainWindow();

}  // namespace corvanta
