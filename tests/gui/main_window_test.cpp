#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>

#include "app/unitmain.h"
#include "app/unitworkbookwindow.h"
#include "core/error.h"
#include "core/file_url.h"
#include "core/messages.h"
#include "forms/frames.h"
#include "forms/layout.h"
#include "forms/work_area.h"
#include "gui_support.h"
#include "unit/test_support.h"

namespace corvanta::testing {
namespace {

namespace layout = forms::main_window;

TEST(MainWindowTest, WindowProperties) {
  ProgramWindows windows(CourseFixture("worked-example"));
  windows.ShowMain();
  EXPECT_EQ(frmMain->GetTitle(), "Corvanta Courseware");
  const long style = frmMain->GetWindowStyleFlag();
  EXPECT_FALSE(style & wxRESIZE_BORDER) << "the border is fixed";
  EXPECT_FALSE(style & wxMAXIMIZE_BOX);
  EXPECT_TRUE(style & wxMINIMIZE_BOX);
  // The test command runs every test at several text sizes of the desktop.
  const char* textScale = std::getenv("GDK_DPI_SCALE");
  EXPECT_DOUBLE_EQ(forms::LayoutScale(frmMain), textScale ? std::atof(textScale) : 1.0);
  EXPECT_EQ(frmMain->GetClientSize(), wxSize(Scaled(570), Scaled(497)));
  EXPECT_EQ(frmMain->GetPosition().x, 0) << "left edge at the screen's left edge";
  EXPECT_EQ(wxTheApp->GetTopWindow(), frmMain);
  EXPECT_TRUE(frmMain->GetIcons().GetIconCount() > 0);
}

TEST(MainWindowTest, ControlsStandWhereTheLayoutPutsThem) {
  ProgramWindows windows(CourseFixture("worked-example"));
  windows.ShowMain();
  const struct {
    const char* name;
    wxWindow* control;
    wxWindow* parent;
    Rect rect;
  } cases[] = {
      {"Panel2", frmMain->Panel2, frmMain, layout::kPanel2},
      {"Panel1", frmMain->Panel1, frmMain, layout::kPanel1},
      {"Panel3", frmMain->Panel3, frmMain, layout::kPanel3},
      {"LstVwLessons", frmMain->LstVwLessons, frmMain->Panel1, layout::kLstVwLessons},
      {"BBtnAbout", frmMain->BBtnAbout, frmMain->Panel1, layout::kBBtnAbout},
      {"BBtnWebsite", frmMain->BBtnWebsite, frmMain->Panel1, layout::kBBtnWebsite},
      {"BBtnOnlineHelp", frmMain->BBtnOnlineHelp, frmMain->Panel1, layout::kBBtnOnlineHelp},
      {"BBtnExit", frmMain->BBtnExit, frmMain->Panel1, layout::kBBtnExit},
      {"WbBrwsrVideo", frmMain->WbBrwsrVideo->Window(), frmMain->Panel3, layout::kWbBrwsrVideo},
      {"BBtnShowWkbk", frmMain->BBtnShowWkbk, frmMain->Panel3, layout::kBBtnShowWkbk},
      {"BBtnHideWkbk", frmMain->BBtnHideWkbk, frmMain->Panel3, layout::kBBtnHideWkbk},
      {"BBtnOpenInWord", frmMain->BBtnOpenInWord, frmMain->Panel3, layout::kBBtnOpenInWord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.control->GetParent(), c.parent);
    EXPECT_EQ(c.control->GetRect(), Scaled(c.rect));
  }
  EXPECT_EQ(frmMain->Image1->GetRect(), Scaled(layout::kImage1)) << "the banner";
  EXPECT_EQ(frmMain->Label2->GetLabelText(), "Lessons");
  EXPECT_EQ(frmMain->Label2->GetPosition(), wxPoint(Scaled(8), Scaled(8)));
  EXPECT_TRUE(frmMain->Label2->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
  EXPECT_TRUE(frmMain->Label2->GetFont().GetStyle() == wxFONTSTYLE_ITALIC);
  EXPECT_EQ(frmMain->Panel2->GetBackgroundColour(), *wxWHITE);
  // GTK's tree view gives its last visible column the list's spare pixels.
  const int titleWidth = frmMain->LstVwLessons->GetColumn(0)->GetWidth();
  EXPECT_GE(titleWidth, Scaled(layout::kTitleColumnWidth));
  EXPECT_LE(titleWidth, frmMain->LstVwLessons->GetClientSize().x);
}

// The desktop's screen at another size, for the scope of one test.
class ScreenOfSize {
 public:
  ScreenOfSize(int width, int height) {
    // (Xvfb takes the size, though it says its one output stays as it was.)
    RunTool({"xrandr", "--fb", std::to_string(width) + "x" + std::to_string(height)});
    ok_ = WaitFor([&] {
      const Rect area = forms::WorkArea(nullptr);
      return area.width == width && area.height == height;
    });
  }
  ~ScreenOfSize() {
    RunTool({"xrandr", "--fb",
             std::to_string(before_.GetWidth()) + "x" + std::to_string(before_.GetHeight())});
    WaitFor([&] { return forms::WorkArea(nullptr).width == before_.GetWidth(); });
  }
  bool ok() const { return ok_; }

 private:
  wxSize before_ = wxGetDisplaySize();
  bool ok_ = false;
};

// At a large text size the window grows with the text, but never past the
// screen: its frame, and every control in it, stay on a small laptop's
// screen, and the layout keeps its proportions.
TEST(MainWindowTest, TheWindowFitsTheScreenAtEveryTextSize) {
  for (const wxSize screen : {wxSize(1280, 800), wxSize(1366, 768)}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    ScreenOfSize size(screen.x, screen.y);
    ASSERT_TRUE(size.ok()) << "the desktop's work area: " << forms::WorkArea(nullptr).width << " x "
                           << forms::WorkArea(nullptr).height;
    ProgramWindows windows(CourseFixture("worked-example"));
    windows.ShowMain();
    ASSERT_TRUE(WaitFor([] { return forms::DesktopFrame(frmMain).has_value(); }));
    const wxRect frame = *forms::DesktopFrame(frmMain);
    const wxRect area(0, 0, screen.x, screen.y);
    EXPECT_TRUE(area.Contains(frame))
        << frame.x << "," << frame.y << " " << frame.width << " x " << frame.height;
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             frmMain->BBtnExit, frmMain->BBtnOnlineHelp, frmMain->BBtnOpenInWord,
             frmMain->BBtnShowWkbk, frmMain->LstVwLessons, frmMain->WbBrwsrVideo->Window()}) {
      EXPECT_TRUE(area.Contains(control->GetScreenRect())) << control->GetName();
    }
    // As large as the text wants where there is room (text size 1 and 1.25
    // fit both screens), and only as much smaller as the screen needs.
    const double wanted = forms::LayoutScale(frmMain);
    const wxSize client = frmMain->GetClientSize();
    const double drawn = static_cast<double>(client.y) / layout::kClientHeight;
    EXPECT_NEAR(static_cast<double>(client.x) / layout::kClientWidth, drawn, 0.01)
        << "the proportions kept";
    if (wanted <= 1.25) {
      EXPECT_NEAR(drawn, wanted, 0.01);
    } else {
      EXPECT_LT(drawn, wanted);
      EXPECT_GT(frame.height, screen.y * 8 / 10) << "no smaller than the screen needs";
    }
  }
}

TEST(MainWindowTest, KeyboardOrderAndFirstFocus) {
  ProgramWindows windows(CourseFixture("worked-example"));
  windows.ShowMain();
  auto order = [](wxWindow* parent) {
    std::vector<wxWindow*> out;
    for (wxWindow* child : parent->GetChildren()) {
      if (child->IsFocusable() || dynamic_cast<wxPanel*>(child) != nullptr) out.push_back(child);
    }
    return out;
  };
  EXPECT_EQ(order(frmMain),
            (std::vector<wxWindow*>{frmMain->Panel1, frmMain->Panel2, frmMain->Panel3}));
  EXPECT_EQ(order(frmMain->Panel1),
            (std::vector<wxWindow*>{frmMain->LstVwLessons, frmMain->BBtnAbout, frmMain->BBtnWebsite,
                                    frmMain->BBtnOnlineHelp, frmMain->BBtnExit}));
  EXPECT_EQ(order(frmMain->Panel3),
            (std::vector<wxWindow*>{frmMain->WbBrwsrVideo->Window(), frmMain->BBtnShowWkbk,
                                    frmMain->BBtnOpenInWord}))
      << "the hidden Hide button takes no focus";
  EXPECT_TRUE(WaitFor([] {
    wxWindow* focus = wxWindow::FindFocus();
    return focus != nullptr &&
           (focus == frmMain->LstVwLessons || focus->GetParent() == frmMain->LstVwLessons);
  })) << "the lesson list has the focus";
  EXPECT_EQ(frmMain->SelectedRow(), wxNOT_FOUND) << "taking the focus selects no lesson";
  EXPECT_TRUE(frmMain->BBtnShowWkbk->IsShown());
  EXPECT_FALSE(frmMain->BBtnHideWkbk->IsShown());
  EXPECT_TRUE(frmMain->BBtnOpenInWord->IsEnabled());
}

TEST(MainWindowTest, RowsAndIconsComeFromTheCatalogue) {
  const std::string root = CourseFixture("worked-example");
  ProgramWindows windows(root);
  const std::vector<LessonEntry> expected = {
      {"Tuning Up", root + "/data/lesson01.htm", root + "/workbook/lesson01.htm",
       root + "/workbook/lesson01.doc", false},
      {"Open Chords", root + "/data/buy.htm", root + "/workbook/lesson02.htm",
       root + "/workbook/lesson02.doc", true},
      {"Strumming", root + "/data/lesson03.htm", root + "/workbook/lesson03.htm", "", false},
  };
  EXPECT_EQ(frmMain->Lessons().Rows(), expected);
  // The list shows what the lessons hold, and nothing of its own.
  auto* model = static_cast<wxDataViewVirtualListModel*>(frmMain->LstVwLessons->GetModel());
  ASSERT_EQ(model->GetCount(), 3u);
  for (int row = 0; row < 3; ++row) {
    wxVariant title, document;
    model->GetValue(title, RowItem(row), 0);
    model->GetValue(document, RowItem(row), 3);
    wxDataViewIconText iconText;
    iconText << title;
    EXPECT_EQ(iconText.GetText().utf8_string(), expected[row].title);
    EXPECT_TRUE(iconText.GetBitmapBundle().IsOk());
    EXPECT_EQ(document.GetString().utf8_string(), expected[row].document);
  }
  EXPECT_EQ(frmMain->LstVwLessons->GetColumnCount(), 4u);
  EXPECT_TRUE(frmMain->LstVwLessons->GetColumn(1)->IsHidden());
  EXPECT_EQ(frmMain->SelectedRow(), wxNOT_FOUND);
  EXPECT_EQ(frmMain->WbBrwsrVideo->RequestedUrl(), "file://" + root + "/data/welcome.htm");
  EXPECT_EQ(TestApp().QuitsTaken(), 0);
}

// The rows are the course as it was at start-up: files removed or added a
// moment later change no row, however late it is first drawn or chosen.
TEST(MainWindowTest, RowsKeepTheCourseAsItWasAtStartUp) {
  const TempDir course;
  // Forty lessons, each in a folder of its own; lesson 39 has no video page.
  std::string catalogue = "[lessons]\r\ncount=40\r\n";
  for (int n = 1; n <= 40; ++n) {
    const std::string folder = "lesson" + std::to_string(n);
    catalogue += "[l" + std::to_string(n) + "]\r\ntitle=Lesson " + std::to_string(n) +
                 "\r\nvsource=.\\" + folder + "\\video.htm\r\nhsource=.\\" + folder +
                 "\\page.htm\r\nwsource=.\\" + folder + "\\notes.odt\r\n";
    if (n != 39) course.Write(folder + "/video.htm", "<p>video</p>");
    course.Write(folder + "/page.htm", "<p>page</p>");
    course.Write(folder + "/notes.odt");
  }
  course.Write("data/lessons.ini", catalogue);
  course.Write("data/buy.htm", "<p>buy</p>");
  const std::string root = course.str();
  ProgramWindows windows(course.path());
  ASSERT_TRUE(WaitFor([] { return frmMain->Lessons().Complete(); }));
  std::filesystem::remove(course.path() / "lesson38/video.htm");
  std::filesystem::remove(course.path() / "lesson38/notes.odt");
  course.Write("lesson39/video.htm", "<p>video</p>");
  windows.ShowMain();

  const LessonEntry kept = frmMain->Lessons().at(37);
  EXPECT_EQ(kept.videoPage, root + "/lesson38/video.htm");
  EXPECT_EQ(kept.ImageIndex(), 0) << "violet";
  EXPECT_EQ(kept.document, root + "/lesson38/notes.odt");
  const LessonEntry fallback = frmMain->Lessons().at(38);
  EXPECT_EQ(fallback.videoPage, root + "/data/buy.htm");
  EXPECT_EQ(fallback.ImageIndex(), 1) << "grey";

  // Chosen: the pages and the Open button as at start-up; the document that
  // has gone since is reported when the student asks for it.
  frmMain->LstVwLessons->Select(RowItem(37));
  frmMain->LstVwLessons->EnsureVisible(RowItem(37));
  frmMain->LstVwLessonsChange();
  EXPECT_EQ(frmMain->WbBrwsrVideo->RequestedUrl(), "file://" + root + "/lesson38/video.htm");
  EXPECT_TRUE(frmMain->BBtnOpenInWord->IsEnabled());
  const auto boxes = DismissingBoxes([] { frmMain->BBtnOpenInWordClick(); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Unwrapped(boxes[0].text), std::string(kMissingDocumentMessage));
  EXPECT_TRUE(TestApp().Desktop().opened.empty());
  frmMain->LstVwLessons->Select(RowItem(38));
  frmMain->LstVwLessonsChange();
  EXPECT_TRUE(WaitFor(
      [&] { return frmMain->WbBrwsrVideo->RequestedUrl() == "file://" + root + "/data/buy.htm"; }));
}

// What the screen shows of a window's part, in screen pixels.
wxImage OnScreen(wxWindow* window, const wxRect& part) {
  return ScreenImage(wxRect(window->ClientToScreen(part.GetPosition()), part.GetSize()));
}

wxColour Pixel(const wxImage& image, int x, int y) {
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// On a dark desktop the program's own pictures follow it: the lesson icons
// stand on the list's own ground, and the banner strip is no white band.
TEST(MainWindowTest, FollowsADarkDesktop) {
  g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita",
               "gtk-application-prefer-dark-theme", TRUE, nullptr);
  ProgramWindows windows(COURSEWARE_SAMPLE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(wxSystemSettings::GetAppearance().IsDark());

  // The first row's start: its icon, on the list's ground.
  wxDataViewCtrl* list = frmMain->LstVwLessons;
  const wxRect row = list->GetItemRect(RowItem(0), list->GetColumn(0));
  wxImage strip;
  const wxColour ground = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
  // The list draws once the engine's first page is in; what it draws is
  // looked at until it is there.
  ASSERT_TRUE(WaitFor([&] {
    strip = OnScreen(list, wxRect(row.x, row.y, Scaled(28), row.height));
    return Pixel(strip, 0, 0) == Pixel(strip, 0, strip.GetHeight() - 1);
  }));
  const wxColour background = Pixel(strip, 0, 0);
  EXPECT_LT(background.Red() + background.Green() + background.Blue(), 3 * 128)
      << "the list is dark (theme colour " << ground.GetAsString().utf8_string() << ")";
  // The icon: the box around what is not the list's ground. Its corners are
  // the plectrum's own transparent corners.
  int left = strip.GetWidth(), top = strip.GetHeight(), right = -1, bottom = -1;
  for (int y = 0; y < strip.GetHeight(); ++y) {
    for (int x = 0; x < strip.GetWidth(); ++x) {
      if (Pixel(strip, x, y) == background) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, left) << "no icon drawn";
  EXPECT_GE(right - left + 1, Scaled(10)) << "an icon's width";
  for (const auto& [x, y] : {std::pair{left, bottom}, std::pair{right, bottom}}) {
    EXPECT_EQ(Pixel(strip, x, y), background) << "icon corner " << x << "," << y;
  }

  // The banner strip takes the window's colour.
  EXPECT_NE(frmMain->Panel2->GetBackgroundColour(), *wxWHITE);
  const wxImage banner = OnScreen(frmMain->Panel2, wxRect(0, 0, Scaled(8), Scaled(8)));
  EXPECT_NE(Pixel(banner, 2, 2), *wxWHITE);
  EXPECT_EQ(Pixel(banner, 2, 2), Pixel(OnScreen(frmMain, wxRect(2, Scaled(80), 1, 1)), 0, 0))
      << "the strip's colour is the window's";
}

TEST(MainWindowTest, MissingCatalogueIsReportedBeforeAnyWindowShows) {
  for (const bool asFolder : {false, true}) {
    SCOPED_TRACE(asFolder ? "a folder named lessons.ini" : "no catalogue");
    // A folder of this test's own: another test program may run beside it.
    const TempDir folder;
    const std::filesystem::path course = folder.path() / "empty";
    std::filesystem::create_directories(course / "data");
    if (asFolder) std::filesystem::create_directories(course / "data" / "lessons.ini");
    const int quitsBefore = TestApp().QuitsTaken();
    std::unique_ptr<ProgramWindows> windows;
    const auto boxes = DismissingBoxes([&] { windows = std::make_unique<ProgramWindows>(course); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(Unwrapped(boxes[0].text), std::string(kMissingCatalogueMessage));
    EXPECT_FALSE(boxes[0].anyProgramWindowShown);
    // Start-up goes on: the window is made, empty, and sent to its welcome
    // page; the queued quit request is then taken.
    ASSERT_NE(frmMain, nullptr);
    EXPECT_EQ(frmMain->Lessons().size(), 0u);
    EXPECT_EQ(frmMain->WbBrwsrVideo->RequestedUrl(),
              "file://" + course.string() + "/data/welcome.htm");
    EXPECT_TRUE(WaitFor([&] { return TestApp().QuitsTaken() > quitsBefore; }));
    windows.reset();
  }
}

TEST(MainWindowTest, ErrorsOfEventHandlersGoToTheApplicationErrorBox) {
  ProgramWindows windows(CourseFixture("worked-example"));
  windows.ShowMain();
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {"The page could not be shown", "The page could not be shown."},
      {"Already ends in a full stop.", "Already ends in a full stop."},
      {"Ends in a blank ", "Ends in a blank "},
      {"Ends in a comma,", "Ends in a comma,"},
      {"Ends in a dash-", "Ends in a dash-"},
      {"Ends in a slash/", "Ends in a slash/."},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A handler that fails, reached the way a click reaches a handler.
    wxButton* button = frmMain->BBtnAbout;
    auto fail = [&c](wxCommandEvent&) { throw Error(c.message); };
    button->Bind(wxEVT_CHECKBOX, fail);
    const auto boxes = DismissingBoxes([&] {
      wxCommandEvent click(wxEVT_CHECKBOX, button->GetId());
      click.SetEventObject(button);
      button->HandleWindowEvent(click);
    });
    button->Unbind(wxEVT_CHECKBOX, fail);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Corvanta Courseware");
    EXPECT_EQ(boxes[0].text, c.shown);
    EXPECT_TRUE(frmMain->IsShown()) << "the program goes on";
  }
}

}  // namespace
}  // namespace corvanta::testing

namespace corvanta::testing {
namespace {

// A page view whose engine refuses every address, or every address but
// the welcome pages'.
class RefusingPageView final : public PageView {
 public:
  RefusingPageView(wxWindow* parent, bool showsWelcome)
      : window_(new wxWindow(parent, wxID_ANY)), showsWelcome_(showsWelcome) {}
  void Navigate(const std::string& path) override {
    if (!showsWelcome_ || path.find("/welcome.htm") == std::string::npos) {
      throw Error(showsWelcome_ ? "Refused: " + path : "The page view refused the address");
    }
    requested_ = FileUrlFromPath(path);
  }
  std::string RequestedUrl() const override { return requested_; }
  std::string CurrentUrl() const override { return requested_; }
  wxWindow* Window() override { return window_; }
  void RunScript(const std::string&,
                 std::function<void(std::optional<std::string>)> done) override {
    done(std::nullopt);
  }

 private:
  wxWindow* window_;
  bool showsWelcome_;
  std::string requested_;
};

// A lesson whose video page the view refuses: the rest of the choice is
// skipped, so the workbook window keeps its page and "Open Workbook In
// Word" keeps its state (here the laid-out one, though the lesson has no
// document).
TEST(MainWindowTest, ARefusedLessonPageLeavesTheOpenButtonAsItWas) {
  TestApp().SetPageViewFactory(
      [](wxWindow* parent) { return std::make_unique<RefusingPageView>(parent, true); });
  ProgramWindows windows(CourseFixture("worked-example"));
  TestApp().SetPageViewFactory(WebPageViews());
  const std::string workbookPage = frmWkbkWindow->WbBrwsrWkbk->RequestedUrl();
  ASSERT_TRUE(frmMain->BBtnOpenInWord->IsEnabled());
  ASSERT_TRUE(frmMain->Lessons().at(2).document.empty());
  frmMain->LstVwLessons->Select(RowItem(2));
  EXPECT_THROW(frmMain->LstVwLessonsChange(), Error);
  EXPECT_TRUE(frmMain->BBtnOpenInWord->IsEnabled());
  EXPECT_EQ(frmWkbkWindow->WbBrwsrWkbk->RequestedUrl(), workbookPage);
  EXPECT_EQ(frmMain->SelectedRow(), 2) << "the list keeps its new selection";
}

TEST(MainWindowTest, AnErrorInACreationHandlerSkipsTheRestOfIt) {
  TestApp().SetPageViewFactory(
      [](wxWindow* parent) { return std::make_unique<RefusingPageView>(parent, false); });
  std::unique_ptr<ProgramWindows> windows;
  const auto boxes = DismissingBoxes(
      [&] { windows = std::make_unique<ProgramWindows>(CourseFixture("worked-example")); });
  TestApp().SetPageViewFactory(WebPageViews());
  // One box for each window's handler; start-up went on and made both.
  ASSERT_EQ(boxes.size(), 2u);
  for (const SeenBox& box : boxes) {
    EXPECT_EQ(box.title, "Corvanta Courseware");
    EXPECT_EQ(box.text, "The page view refused the address.");
  }
  ASSERT_NE(frmMain, nullptr);
  ASSERT_NE(frmWkbkWindow, nullptr);
  EXPECT_EQ(frmMain->Lessons().size(), 3u) << "the steps before the failing one ran";
  EXPECT_EQ(frmMain->GetPosition().x, 0);
  EXPECT_EQ(frmWkbkWindow->GetSize().x, 442) << "the workbook window was placed before it failed";
  EXPECT_EQ(TestApp().QuitsTaken(), 0);
}

}  // namespace
}  // namespace corvanta::testing

namespace corvanta::testing {
namespace {

TEST(CommandsTest, ALinkAskedForWhileAnotherLetsEventsRunOpensFirst) {
  ProgramWindows windows(CourseFixture("worked-example"));
  windows.ShowMain();
  const std::string website = "http://www.corvanta.example/?r=cw100";
  const std::string help = "http://www.corvanta.example/help/?r=cw100";
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "the desktop refuses" : "the desktop accepts");
    RecordingShell& desktop = TestApp().Desktop();
    desktop.opened.clear();
    desktop.answer = {refused ? platform::OpenResult::Refusal::kNoApplication
                              : platform::OpenResult::Refusal::kNone};
    // A second click waits in the queue when the first click's handler runs;
    // the first lets it run to its end before its own link goes to the
    // desktop.
    wxCommandEvent click(wxEVT_BUTTON, frmMain->BBtnOnlineHelp->GetId());
    click.SetEventObject(frmMain->BBtnOnlineHelp);
    frmMain->BBtnOnlineHelp->GetEventHandler()->AddPendingEvent(click);
    const auto boxes = DismissingBoxes([] { frmMain->BBtnWebsiteClick(); });
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{help, website}));
    if (refused) {
      ASSERT_EQ(boxes.size(), 2u);
      EXPECT_EQ(Unwrapped(boxes[0].text), OpenFailedMessage(help));
      EXPECT_EQ(Unwrapped(boxes[1].text), OpenFailedMessage(website));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
  TestApp().Desktop().answer = {};
}

}  // namespace
}  // namespace corvanta::testing

namespace corvanta::testing {
namespace {

// The access key of a caption as the toolkit shows it ('&' before the
// underlined letter); 0 when it has none.
char AccessKey(const wxString& label) {
  for (std::size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] == '&' && label[i + 1] != '&')
      return static_cast<char>(std::tolower(label[i + 1]));
    if (label[i] == '&') ++i;
  }
  return 0;
}

TEST(KeyboardTest, EveryButtonHasAnAccessKeyOfItsOwnAndKeepsItsCaption) {
  ProgramWindows windows(CourseFixture("worked-example"));
  const struct {
    const char* window;
    std::vector<std::pair<wxControl*, std::string_view>> controls;
  } cases[] = {
      {"main window",
       {{frmMain->Label2, kLessonsLabel},
        {frmMain->BBtnAbout, kAboutButton},
        {frmMain->BBtnWebsite, kWebsiteButton},
        {frmMain->BBtnOnlineHelp, kOnlineHelpButton},
        {frmMain->BBtnExit, kExitButton},
        {frmMain->BBtnShowWkbk, kShowWorkbookButton},
        {frmMain->BBtnHideWkbk, kHideWorkbookButton},
        {frmMain->BBtnOpenInWord, kOpenInWordButton}}},
      {"workbook window", {{frmWkbkWindow->BBtnHide, kHideWorkbookButton}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    std::set<char> keys;
    for (const auto& [control, caption] : c.controls) {
      EXPECT_EQ(control->GetLabelText().utf8_string(), caption) << "read as it stands";
      const char key = AccessKey(control->GetLabel());
      EXPECT_NE(key, 0) << caption;
      EXPECT_TRUE(keys.insert(key).second) << caption << ": '" << key << "' is taken";
    }
  }
}

}  // namespace
}  // namespace corvanta::testing
