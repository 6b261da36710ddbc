#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/panel.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/unitmain.h"
#include "app/unitworkbookwindow.h"
#include "core/file_url.h"
#include "forms/frames.h"
#include "forms/layout.h"
#include "gui_support.h"
#include "unit/test_support.h"

namespace corvanta::testing {
namespace {

std::string Url(const std::string& path) { return FileUrlFromPath(path); }

bool ShowsPages(const LessonEntry& lesson) {
  return frmMain->WbBrwsrVideo->CurrentUrl() == Url(lesson.videoPage) &&
         frmWkbkWindow->WbBrwsrWkbk->CurrentUrl() == Url(lesson.workbookPage);
}

class WorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_ = std::make_unique<ProgramWindows>(COURSEWARE_SAMPLE_COURSE);
    windows_->ShowMain();
  }
  void TearDown() override { windows_.reset(); }

  static void ShowWorkbook() {
    Click(frmMain->BBtnShowWkbk);
    ASSERT_TRUE(WaitFor([] { return frmWkbkWindow->IsShownOnScreen(); }));
    // The window manager frames the window, then it is placed again: at
    // the right edge, level with the main window.
    ASSERT_TRUE(WaitFor([] {
      const wxRect workbook = frmWkbkWindow->GetRect(), main = frmMain->GetRect();
      return workbook.GetRight() + 1 == wxDisplay(0u).GetGeometry().width && workbook.y == main.y &&
             workbook.height == main.height;
    }));
    // Framed by the desktop (its close box is there) and placed for good.
    ASSERT_TRUE(WaitFor(
        [] { return !XFrame(frmWkbkWindow).IsEmpty() && !frmWkbkWindow->AwaitingFrame(); }));
  }

  std::unique_ptr<ProgramWindows> windows_;
};

// Both views share one engine, and the main window's page is the one the
// student waits for: the workbook's engine starts once that page has
// loaded, or a second after its view was made, whichever comes first.
TEST(PageViewStartTest, TheWorkbookViewStartsAfterTheMainWindowsPage) {
  const auto made = std::chrono::steady_clock::now();
  ProgramWindows windows(COURSEWARE_SAMPLE_COURSE);
  forms::AfterFirstSight(frmMain, StartPageViews);
  frmMain->Show();
  bool mainLoaded = false;
  ASSERT_TRUE(WaitFor([&] {
    mainLoaded = frmMain->WbBrwsrVideo->RequestedPageLoaded();
    return !frmWkbkWindow->WbBrwsrWkbk->CurrentUrl().empty();
  }));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(mainLoaded || started - made >= std::chrono::seconds(1))
      << "started before the main page loaded";
  EXPECT_TRUE(WaitFor([] { return frmWkbkWindow->WbBrwsrWkbk->RequestedPageLoaded(); }));
}

// A lesson chosen from inside the main view's first load report, on a busy
// machine the moment a student clicks as the window comes: it shows in both
// views, and neither says its page is there while it shows another. With
// the welcome pages missing, the first load fails and the engine's own error
// page is on its way as the lesson is asked for.
class FirstLoadTest : public ::testing::TestWithParam<std::tuple<Engine, bool>> {
 protected:
  void SetUp() override { UseEngine(std::get<0>(GetParam())); }
  void TearDown() override { UseEngine(Engine::kWebKit); }
};

TEST_P(FirstLoadTest, ALessonChosenAsTheFirstPageLoadsShowsInBothViews) {
  const bool welcome = std::get<1>(GetParam());
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    const TempDir course;
    std::filesystem::copy(COURSEWARE_SAMPLE_COURSE, course.path(),
                          std::filesystem::copy_options::recursive);
    if (!welcome) {
      std::filesystem::remove(course.path() / "data" / "welcome.htm");
      std::filesystem::remove(course.path() / "workbook" / "welcome.htm");
    }
    ProgramWindows windows(course.path());
    bool chosen = false;
    frmMain->WbBrwsrVideo->OnLoaded([&chosen](const std::string&) {
      if (std::exchange(chosen, true)) return;
      frmMain->LstVwLessons->Select(RowItem(1));
      frmMain->LstVwLessonsChange();
    });
    windows.ShowMain();
    const LessonEntry lesson = frmMain->Lessons().at(1);
    bool early = false;
    const bool shown = WaitFor([&] {
      for (const PageView* view : {frmMain->WbBrwsrVideo.get(), frmWkbkWindow->WbBrwsrWkbk.get()}) {
        if (view->RequestedPageLoaded() && !view->RequestedUrl().empty() &&
            !SamePage(view->CurrentUrl(), view->RequestedUrl())) {
          early = true;
        }
      }
      return ShowsPages(lesson) && frmMain->WbBrwsrVideo->RequestedPageLoaded() &&
             frmWkbkWindow->WbBrwsrWkbk->RequestedPageLoaded();
    });
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(shown) << "main view shows " << frmMain->WbBrwsrVideo->CurrentUrl()
                       << ", workbook view " << frmWkbkWindow->WbBrwsrWkbk->CurrentUrl();
    EXPECT_FALSE(early) << "a view said its page was there while it showed another";
  }
}

std::string FirstLoadName(const ::testing::TestParamInfo<std::tuple<Engine, bool>>& run) {
  return std::string(EngineName(std::get<0>(run.param))) +
         (std::get<1>(run.param) ? "_WithWelcome" : "_NoWelcome");
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstLoadTest,
                         ::testing::Combine(::testing::Values(Engine::kWebKit, Engine::kWindows),
                                            ::testing::Bool()),
                         FirstLoadName);

// Whether a library whose file name holds `name` is mapped into this process.
bool LibraryMapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(name) != std::string::npos) return true;
  return false;
}

// The engine's libraries (WebKitGTK, JavaScriptCore, ...) load with the
// first engine, after the main window has been seen, and never with the
// program: its own links do not bring them in.
TEST(PageViewStartTest, TheWebEngineLoadsOnlyOnceTheMainWindowIsSeen) {
  ASSERT_TRUE(std::ifstream("/proc/self/maps").good());
  EXPECT_FALSE(LibraryMapped("libwebkit2gtk")) << "linked with the program";
  EXPECT_FALSE(LibraryMapped("libjavascriptcoregtk")) << "linked with the program";
  ProgramWindows windows(COURSEWARE_SAMPLE_COURSE);
  forms::AfterFirstSight(frmMain, StartPageViews);
  EXPECT_FALSE(LibraryMapped("libwebkit2gtk")) << "loaded before the window was seen";
  frmMain->Show();
  EXPECT_TRUE(WaitFor([] { return frmMain->WbBrwsrVideo->RequestedPageLoaded(); }));
  EXPECT_TRUE(LibraryMapped("libwebkit2gtk"));
}

TEST_F(WorkbookTest, StartsHiddenOnItsWelcomePage) {
  EXPECT_FALSE(frmWkbkWindow->IsShown());
  EXPECT_EQ(frmWkbkWindow->GetTitle(), "Workbook");
  EXPECT_TRUE(frmWkbkWindow->GetWindowStyleFlag() & wxRESIZE_BORDER);
  EXPECT_TRUE(frmWkbkWindow->GetWindowStyleFlag() & wxFRAME_NO_TASKBAR);
  EXPECT_FALSE(frmWkbkWindow->GetWindowStyleFlag() & wxFRAME_FLOAT_ON_PARENT)
      << "a window beside the main window, not above it";
  EXPECT_EQ(frmWkbkWindow->WbBrwsrWkbk->RequestedUrl(),
            Url(std::string(COURSEWARE_SAMPLE_COURSE) + "/workbook/welcome.htm"));
  EXPECT_EQ(frmWkbkWindow->BBtnHide->GetRect(), Scaled(forms::workbook_window::kBBtnHide));
  EXPECT_EQ(frmWkbkWindow->Panel1->GetSize().y, Scaled(forms::workbook_window::kPanel1Height));
  EXPECT_EQ(frmWkbkWindow->BBtnHide->GetLabelText(), "Hide Workbook Window");
}

TEST_F(WorkbookTest, ShownAgainstTheRightEdgeLevelWithTheMainWindow) {
  ShowWorkbook();
  const wxRect main = frmMain->GetRect(), workbook = frmWkbkWindow->GetRect();
  EXPECT_EQ(workbook.GetRight() + 1, wxDisplay(0u).GetGeometry().width);
  EXPECT_EQ(workbook.width, 442);
  EXPECT_EQ(workbook.y, main.y);
  EXPECT_EQ(workbook.height, main.height);
  EXPECT_FALSE(frmMain->BBtnShowWkbk->IsShown());
  EXPECT_TRUE(frmMain->BBtnHideWkbk->IsShown());
  EXPECT_EQ(frmMain->BBtnHideWkbk->GetRect(), frmMain->BBtnShowWkbk->GetRect());
}

TEST_F(WorkbookTest, EveryWayOfClosingItHidesItAndRestoresTheShowButton) {
  const struct {
    const char* way;
    std::function<void()> close;
  } ways[] = {
      {"its own button", [] { Click(frmWkbkWindow->BBtnHide); }},
      {"the close box",
       [] {
         RunTool({"wmctrl", "-i", "-c", XWindowId(frmWkbkWindow)});
       }},
      {"Alt+F4",
       [] {
         RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmWkbkWindow)});
         RunTool({"xdotool", "key", "--clearmodifiers", "alt+F4"});
       }},
  };
  ClickRow(1);
  ASSERT_TRUE(WaitFor([] { return ShowsPages(frmMain->Lessons().at(1)); }));
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    ShowWorkbook();
    const wxRect before = frmWkbkWindow->GetRect();
    const std::string page = frmWkbkWindow->WbBrwsrWkbk->CurrentUrl();
    const int closes = TestApp().WorkbookCloses();
    w.close();
    ASSERT_TRUE(WaitFor([] { return !frmWkbkWindow->IsShown(); }));
    EXPECT_EQ(TestApp().WorkbookCloses(), closes + 1);
    EXPECT_TRUE(frmMain->BBtnShowWkbk->IsShown());
    EXPECT_FALSE(frmMain->BBtnHideWkbk->IsShown());
    EXPECT_TRUE(frmMain->IsShown()) << "the program goes on";
    // Shown again: the same page, at the same place and size.
    Click(frmMain->BBtnShowWkbk);
    ASSERT_TRUE(WaitFor([] { return frmWkbkWindow->IsShownOnScreen(); }));
    EXPECT_TRUE(WaitFor([&] { return frmWkbkWindow->GetRect() == before; })) << "moved or resized";
    EXPECT_TRUE(WaitFor([&] { return frmWkbkWindow->WbBrwsrWkbk->CurrentUrl() == page; }))
        << frmWkbkWindow->WbBrwsrWkbk->CurrentUrl();
    Click(frmMain->BBtnHideWkbk);
    ASSERT_TRUE(WaitFor([] { return !frmWkbkWindow->IsShown(); }));
  }
}

// The frame as the window manager has it, over many showings and both ways
// of closing: the place and size of the last showing, including where the
// student moved it and the size the student gave it.
TEST_F(WorkbookTest, KeepsItsFramesPlaceAndSizeFromShowingToShowing) {
  const std::function<void()> closes[] = {
      [] {
        RunTool({"wmctrl", "-i", "-c", XWindowId(frmWkbkWindow)});
      },
      [] { Click(frmWkbkWindow->BBtnHide); },
  };
  // Shown, taken on by the window manager and made the active window, as
  // a student sees it before reaching for its close box.
  auto showAgain = [] {
    RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
    RunTool({"xdotool", "key", "--clearmodifiers", "alt+s"});
    ASSERT_TRUE(WaitFor([] {
      const std::vector<std::string> managed = StackingOrder();
      return frmWkbkWindow->IsShownOnScreen() && frmWkbkWindow->IsActive() &&
             !XFrame(frmWkbkWindow).IsEmpty() &&
             std::find(managed.begin(), managed.end(), XWindowId(frmWkbkWindow)) != managed.end();
    }));
  };
  ShowWorkbook();
  wxRect frame;
  ASSERT_TRUE(WaitFor([&] { return !(frame = XFrame(frmWkbkWindow)).IsEmpty(); }));
  EXPECT_EQ(frame, frmWkbkWindow->GetRect());
  for (int cycle = 0; cycle < 6; ++cycle) {
    SCOPED_TRACE(cycle);
    closes[cycle % 2]();
    ASSERT_TRUE(WaitFor([] { return !frmWkbkWindow->IsShown(); }));
    showAgain();
    EXPECT_TRUE(WaitFor([&] { return XFrame(frmWkbkWindow) == frame; }))
        << XFrame(frmWkbkWindow).x << "," << XFrame(frmWkbkWindow).y << " "
        << XFrame(frmWkbkWindow).width << "x" << XFrame(frmWkbkWindow).height;
  }

  // Moved and resized by the student at once after showing: the program
  // never takes it back, and the next showing keeps it.
  closes[0]();
  ASSERT_TRUE(WaitFor([] { return !frmWkbkWindow->IsShown(); }));
  showAgain();
  RunTool({"wmctrl", "-i", "-r", XWindowId(frmWkbkWindow), "-e", "0,300,200,500,400"});
  ASSERT_TRUE(WaitFor([&] {
    frame = XFrame(frmWkbkWindow);
    return frame.GetPosition() == wxPoint(300, 200) && frame.width > 500;
  }));
  // What would take the move back is the placing once the desktop has
  // framed the window: it is over here.
  ASSERT_TRUE(WaitFor([] { return !frmWkbkWindow->AwaitingFrame(); }));
  EXPECT_EQ(XFrame(frmWkbkWindow), frame) << "the student's move was undone";
  for (int cycle = 0; cycle < 2; ++cycle) {
    closes[cycle % 2]();
    ASSERT_TRUE(WaitFor([] { return !frmWkbkWindow->IsShown(); }));
    showAgain();
    EXPECT_TRUE(WaitFor([&] { return XFrame(frmWkbkWindow) == frame; }));
  }
}

// The two windows are one application: the main window comes above the
// workbook window when the student activates it, and minimising it takes
// the workbook window along.
TEST_F(WorkbookTest, BelongsToTheApplicationBesideTheMainWindow) {
  ShowWorkbook();
  auto above = [](wxWindow* upper, wxWindow* lower) {
    const std::vector<std::string> order = StackingOrder();
    const auto u = std::find(order.begin(), order.end(), XWindowId(upper));
    const auto l = std::find(order.begin(), order.end(), XWindowId(lower));
    return u != order.end() && l != order.end() && u > l;
  };
  RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmWkbkWindow)});
  EXPECT_TRUE(WaitFor([&] { return above(frmWkbkWindow, frmMain); }));
  RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
  EXPECT_TRUE(WaitFor([&] { return above(frmMain, frmWkbkWindow); }))
      << "the workbook window stays above the main window";

  // As the X server shows them: the toolkit's own flags change before the
  // desktop has acted.
  frmMain->Iconize(true);
  EXPECT_TRUE(WaitFor([] { return !XViewable(frmMain) && !XViewable(frmWkbkWindow); }));
  frmMain->Iconize(false);
  EXPECT_TRUE(WaitFor([] { return XViewable(frmMain) && XViewable(frmWkbkWindow); }));
  // A hidden workbook window stays hidden.
  Click(frmMain->BBtnHideWkbk);
  ASSERT_TRUE(WaitFor([] { return !frmWkbkWindow->IsShown() && !XViewable(frmWkbkWindow); }));
  frmMain->Iconize(true);
  ASSERT_TRUE(WaitFor([] { return !XViewable(frmMain); }));
  frmMain->Iconize(false);
  ASSERT_TRUE(WaitFor([] { return XViewable(frmMain); }));
  // (A late map of it, which the toolkit takes as a showing, is undone as
  // soon as the program sees it: the flag may be up for that moment.)
  EXPECT_TRUE(WaitFor([] { return !frmWkbkWindow->IsShown(); }, 5000));
  EXPECT_FALSE(XViewable(frmWkbkWindow));
}

// Chosen and shown in one go, before the lesson's page has loaded: the
// window opens on that page, never on an empty view or the page before.
TEST_F(WorkbookTest, OpensOnlyOnceTheChosenLessonsPageIsThere) {
  const auto choose = [](int row) {
    frmMain->LstVwLessons->Select(RowItem(row));
    frmMain->LstVwLessonsChange();
  };
  const std::string page2 = Url(frmMain->Lessons().at(2).workbookPage);

  choose(2);
  Click(frmMain->BBtnShowWkbk);
  EXPECT_FALSE(frmWkbkWindow->IsShown()) << "opened before its page loaded";
  EXPECT_TRUE(frmWkbkWindow->IsShownOrOpening());
  EXPECT_TRUE(frmMain->BBtnHideWkbk->IsShown());
  // Looked at after every event: the first look that finds it shown finds
  // its page loaded.
  bool loadedWhenShown = false;
  ASSERT_TRUE(WaitFor([&] {
    loadedWhenShown = frmWkbkWindow->WbBrwsrWkbk->RequestedPageLoaded();
    return frmWkbkWindow->IsShown();
  }));
  EXPECT_TRUE(loadedWhenShown);
  EXPECT_EQ(frmWkbkWindow->WbBrwsrWkbk->CurrentUrl(), page2);

  // Hidden again while opening: it stays hidden once its page is there.
  Click(frmMain->BBtnHideWkbk);
  choose(1);
  Click(frmMain->BBtnShowWkbk);
  Click(frmMain->BBtnHideWkbk);
  EXPECT_FALSE(frmWkbkWindow->IsShownOrOpening());
  EXPECT_TRUE(frmMain->BBtnShowWkbk->IsShown());
  // The window opens, if at all, as the load is reported.
  ASSERT_TRUE(WaitFor([] { return frmWkbkWindow->WbBrwsrWkbk->RequestedPageLoaded(); }));
  EXPECT_FALSE(frmWkbkWindow->IsShown());
}

TEST_F(WorkbookTest, HidingFromTheMainWindowIsNoClose) {
  ShowWorkbook();
  const int closes = TestApp().WorkbookCloses();
  Click(frmMain->BBtnHideWkbk);
  ASSERT_TRUE(WaitFor([] { return !frmWkbkWindow->IsShown(); }));
  EXPECT_EQ(TestApp().WorkbookCloses(), closes);
  EXPECT_TRUE(frmMain->BBtnShowWkbk->IsShown());
  EXPECT_FALSE(frmMain->BBtnHideWkbk->IsShown());
}

TEST_F(WorkbookTest, ChoosingLessonsWithTheMouseAndTheKeyboard) {
  // Lesson 4 has no workbook document; lesson 3's video falls back.
  ClickRow(3);
  EXPECT_TRUE(WaitFor([] { return ShowsPages(frmMain->Lessons().at(3)); }));
  EXPECT_FALSE(frmMain->BBtnOpenInWord->IsEnabled());
  EXPECT_FALSE(frmWkbkWindow->IsShown()) << "choosing changes the page, not the visibility";

  RunTool({"xdotool", "key", "--clearmodifiers", "Up"});
  ASSERT_TRUE(WaitFor([] { return frmMain->SelectedRow() == 2; }));
  EXPECT_TRUE(WaitFor([] { return ShowsPages(frmMain->Lessons().at(2)); }));
  EXPECT_EQ(frmMain->WbBrwsrVideo->CurrentUrl(),
            Url(std::string(COURSEWARE_SAMPLE_COURSE) + "/data/buy.htm"));
  EXPECT_TRUE(frmMain->BBtnOpenInWord->IsEnabled());

  // Showing the window later shows the page chosen while it was hidden.
  ShowWorkbook();
  const std::string page = Url(frmMain->Lessons().at(2).workbookPage);
  EXPECT_TRUE(WaitFor([&] { return frmWkbkWindow->WbBrwsrWkbk->CurrentUrl() == page; }))
      << frmWkbkWindow->WbBrwsrWkbk->CurrentUrl();

  ClickRow(0);
  EXPECT_TRUE(WaitFor([] { return ShowsPages(frmMain->Lessons().at(0)); }));
  EXPECT_TRUE(frmMain->BBtnOpenInWord->IsEnabled());
}

// A held arrow key: the pages follow at their own pace and end on the
// lesson the key stopped on.
TEST_F(WorkbookTest, AHeldKeyEndsOnTheLastLessonsPages) {
  ClickRow(0);
  ASSERT_TRUE(WaitFor([] { return ShowsPages(frmMain->Lessons().at(0)); }));
  RunTool({"xdotool", "key", "--clearmodifiers", "--delay", "33", "Down", "Down", "Down"});
  ASSERT_TRUE(WaitFor([] { return frmMain->SelectedRow() == 3; }));
  EXPECT_TRUE(WaitFor([] { return ShowsPages(frmMain->Lessons().at(3)); }))
      << frmMain->WbBrwsrVideo->CurrentUrl();
  EXPECT_EQ(frmMain->WbBrwsrVideo->RequestedUrl(), Url(frmMain->Lessons().at(3).videoPage));
  EXPECT_EQ(frmWkbkWindow->WbBrwsrWkbk->RequestedUrl(), Url(frmMain->Lessons().at(3).workbookPage));
}

// A lesson chosen at once after another waits for the pace; leaving the
// list meanwhile does not drop it.
TEST_F(WorkbookTest, AFastChoiceThenLeavingTheListEndsOnTheChosenLesson) {
  auto choose = [](int row) {
    if (row == wxNOT_FOUND) {
      frmMain->LstVwLessons->UnselectAll();
    } else {
      frmMain->LstVwLessons->Select(RowItem(row));
    }
    frmMain->LstVwLessonsChange();
  };
  choose(0);
  choose(2);
  choose(wxNOT_FOUND);
  EXPECT_FALSE(frmMain->BBtnOpenInWord->IsEnabled());
  EXPECT_TRUE(WaitFor([] { return ShowsPages(frmMain->Lessons().at(2)); }))
      << frmMain->WbBrwsrVideo->RequestedUrl();
}

TEST_F(WorkbookTest, LeavingTheListWithoutASelection) {
  ClickRow(1);
  ASSERT_TRUE(WaitFor([] { return ShowsPages(frmMain->Lessons().at(1)); }));
  ClickRow(1, /*withControl=*/true);  // GTK's way of unselecting
  ASSERT_TRUE(WaitFor([] { return frmMain->SelectedRow() == wxNOT_FOUND; }));
  EXPECT_FALSE(frmMain->BBtnOpenInWord->IsEnabled());
  // (The engine may be busy with the playing video for a moment under the
  // sanitizers; what counts is where the views stay.)
  EXPECT_TRUE(WaitFor([] { return ShowsPages(frmMain->Lessons().at(1)); }))
      << "both views keep the last lesson's pages";
}

TEST_F(WorkbookTest, ChoosingTheSelectedRowAgainReloadsNothing) {
  // Every finished load is told, also one given up for the lesson's page
  // while the engine already names the lesson (the first blank page, or the
  // welcome page, may report that late): only the lesson's own loads count.
  const std::string lessonPage = Url(frmMain->Lessons().at(0).videoPage);
  int loads = 0;
  frmMain->WbBrwsrVideo->OnLoaded([&loads, &lessonPage](const std::string& url) {
    if (url == lessonPage && frmMain->WbBrwsrVideo->RequestedPageLoaded()) ++loads;
  });
  ClickRow(0);
  ASSERT_TRUE(WaitFor([&] { return loads > 0 && ShowsPages(frmMain->Lessons().at(0)); }));
  // A mark in this very document: a reload would take it away.
  ASSERT_EQ(RunInPage("window.__notReloaded = 'still here'"), "still here");
  const int after = loads;
  ClickRow(0);
  ClickRow(0);
  ASSERT_TRUE(InputHandled());
  // A page asked for again would be loading now, or have loaded.
  EXPECT_TRUE(frmMain->WbBrwsrVideo->RequestedPageLoaded()) << "asked for again";
  EXPECT_EQ(RunInPage("window.__notReloaded"), "still here") << "the page was loaded anew";
  EXPECT_EQ(loads, after) << "a playing video is not reloaded";
  EXPECT_EQ(frmMain->SelectedRow(), 0);
}

}  // namespace
}  // namespace corvanta::testing
