#include "gui_support.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dataview.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/unitmain.h"
#include "app/unitworkbookwindow.h"
#include "forms/frames.h"
#include "pageview/pageview.h"
#include "toolkit_asserts.h"

namespace corvanta::testing {

GuiTestApp::GuiTestApp() : TApplication(WebPageViews()) {
  SetDesktopShell(desktop_);
  // The windows keep progress as the program does, in a state folder of the
  // test's own, never the user's, and new: an earlier test's progress would
  // have a lesson continue where that test left it.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "courseware-gui-state-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("gui tests: no state folder");
    std::abort();
  }
  stateFolder_ = pattern;
  ::setenv("XDG_STATE_HOME", stateFolder_.c_str(), 1);
}

GuiTestApp::~GuiTestApp() {
  std::error_code ignored;
  if (!stateFolder_.empty()) std::filesystem::remove_all(stateFolder_, ignored);
}

namespace {

// Each test starts with no progress kept: one test's lessons would
// otherwise continue where an earlier test left them.
class FreshProgress final : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshProgress(std::string folder) : folder_(std::move(folder)) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }

 private:
  std::string folder_;
};

}  // namespace

bool GuiTestApp::OnInit() {
  SetAppName("corvanta-courseware-tests");
  // As the program has it: what the toolkit says goes to stderr, never into
  // a box that would wait for an answer.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgress(stateFolder_));
  FailOnToolkitAsserts();
  return true;
}

int GuiTestApp::OnRun() {
  // The tests run inside the message loop, as the program's handlers do.
  CallAfter([this] {
    result_ = RUN_ALL_TESTS();
    ExitMainLoop();
  });
  return wxApp::OnRun();
}

GuiTestApp& TestApp() { return static_cast<GuiTestApp&>(Application()); }

void Settle(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  WaitFor([&] { return std::chrono::steady_clock::now() > until; }, ms + 1000);
}

namespace {

wxDialog* OpenBox() {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(w);
    if (dialog != nullptr && dialog->GetName() == "messagebox" && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

}  // namespace

std::string Unwrapped(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

std::vector<SeenBox> DismissingBoxes(const std::function<void()>& action, int waitMs) {
  std::vector<SeenBox> seen;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&seen](wxTimerEvent&) {
    wxDialog* box = OpenBox();
    if (box == nullptr || !box->IsShownOnScreen()) return;
    SeenBox s;
    s.title = box->GetTitle().utf8_string();
    if (auto* text = dynamic_cast<wxStaticText*>(box->FindWindowByName("message"))) {
      s.text = text->GetLabel().utf8_string();
    }
    for (wxWindow* w : wxTopLevelWindows) {
      if (w != box && w->IsShown()) s.anyProgramWindowShown = true;
    }
    seen.push_back(s);
    box->EndModal(wxID_OK);
  });
  watch.Start(50);
  action();
  if (waitMs > 0) Settle(waitMs);
  watch.Stop();
  return seen;
}

ProgramWindows::ProgramWindows(const std::filesystem::path& course)
    : oldDir_(std::filesystem::current_path()) {
  std::filesystem::current_path(course);
  TestApp().CreateWindows();
}

ProgramWindows::~ProgramWindows() {
  if (frmWkbkWindow != nullptr) frmWkbkWindow->Destroy();
  if (frmMain != nullptr) frmMain->Destroy();
  // The toolkit deletes them when it is idle, which a page playing a video
  // may keep it from being for a long time.
  WaitFor(
      [] {
        wxTheApp->ProcessIdle();
        return wxTopLevelWindows.empty();
      },
      5000);
  frmMain = nullptr;
  frmWkbkWindow = nullptr;
  std::filesystem::current_path(oldDir_);
}

void ProgramWindows::ShowMain() {
  // As the program starts: the page views' engines start once the main
  // window has been seen, and the student acts once they have.
  forms::AfterFirstSight(frmMain, StartPageViews);
  frmMain->Show();
  WaitFor([] { return frmMain->IsShownOnScreen() && frmMain->GetPosition().x == 0; });
  WaitFor([] {
    return !frmMain->WbBrwsrVideo->CurrentUrl().empty() &&
           (frmWkbkWindow == nullptr || !frmWkbkWindow->WbBrwsrWkbk->CurrentUrl().empty());
  });
  Settle(300);
}

wxImage ScreenImage(const wxRect& rect) {
  // As the X server shows it, through ImageMagick: the toolkit's own
  // screen copy does not see what the web engine draws.
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("courseware-screen-" + std::to_string(::getpid()) + ".ppm"))
                               .string();
  RunTool({"import", "-window", "root", "-depth", "8", "-crop",
           std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
               std::to_string(rect.x) + "+" + std::to_string(rect.y),
           "ppm:" + file});
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  wxImage image(std::max(width, 1), std::max(height, 1));
  if (magic == "P6" && width > 0 && height > 0 && depth == 255) {
    in.read(reinterpret_cast<char*>(image.GetData()), std::streamsize(width) * height * 3);
  }
  std::filesystem::remove(file);
  return image;
}

void Click(wxWindow* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->HandleWindowEvent(click);
}

int RunTool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ClickRow(int row, bool withControl) {
  // Two clicks closer than the desktop's double-click time would make one
  // double-click.
  static auto lastClick = std::chrono::steady_clock::time_point();
  wxDataViewCtrl* list = frmMain->LstVwLessons;
  const int before = frmMain->SelectedRow();
  const auto sinceLast = std::chrono::steady_clock::now() - lastClick;
  if (sinceLast < std::chrono::milliseconds(700)) {
    Settle(static_cast<int>(
        700 - std::chrono::duration_cast<std::chrono::milliseconds>(sinceLast).count()));
  }
  list->EnsureVisible(RowItem(row));
  // The list scrolls to the row once its layout has run: the click goes
  // where the row has stood still for two readings.
  wxRect cell, last;
  WaitFor([&] {
    cell = list->GetItemRect(RowItem(row), list->GetColumn(0));
    const bool still = cell == last && cell.height > 0 && cell.y >= 0 &&
                       cell.y + cell.height <= list->GetClientSize().y;
    last = cell;
    return still;
  });
  const wxPoint at =
      list->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
  std::vector<std::string> argv = {"xdotool", "mousemove", std::to_string(at.x),
                                   std::to_string(at.y)};
  if (withControl) argv.insert(argv.end(), {"keydown", "ctrl"});
  argv.insert(argv.end(), {"click", "1"});
  if (withControl) argv.insert(argv.end(), {"keyup", "ctrl"});
  RunTool(argv);
  lastClick = std::chrono::steady_clock::now();
  const int expected = withControl && before == row ? wxNOT_FOUND : row;
  if (before != expected && !WaitFor([&] { return frmMain->SelectedRow() == expected; })) {
    ADD_FAILURE() << "the click at " << at.x << "," << at.y << " on row " << row
                  << " did not choose it: row " << frmMain->SelectedRow() << " is chosen";
  }
}

bool InputHandled() {
  // Shift alone changes nothing in the window, yet the toolkit reports it.
  bool seen = false;
  const auto hook = [&seen](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SHIFT) seen = true;
    event.Skip();
  };
  frmMain->Bind(wxEVT_CHAR_HOOK, hook);
  RunTool({"xdotool", "key", "shift"});
  const bool handled = WaitFor([&seen] { return seen; });
  frmMain->Unbind(wxEVT_CHAR_HOOK, hook);
  return handled;
}

void UseEngine(Engine engine) {
  if (engine == Engine::kWebKit) {
    TestApp().SetPageViewFactory(WebPageViews());
    TestApp().SetWindowsPageEngine(false);
    return;
  }
  static const std::string profile = [] {
    std::ifstream in(std::string(COURSEWARE_GUI_TESTS) + "/ie11-profile.js");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  TestApp().SetPageViewFactory([](wxWindow* parent) {
    std::unique_ptr<PageView> view = WindowsPathPageView(parent);
    view->AddPageScript(profile);  // before the practice script
    return view;
  });
  TestApp().SetWindowsPageEngine(true);
}

const char* EngineName(Engine engine) {
  return engine == Engine::kWebKit ? "WebKitGTK" : "WindowsPath";
}

std::string CourseFixture(const std::string& name) {
  return std::string(COURSEWARE_FIXTURES) + "/" + name;
}

int Scaled(int design) { return ScalePixels(design, forms::LayoutScale(frmMain)); }

wxRect Scaled(const Rect& design) {
  const Rect r = ScaleRect(design, forms::LayoutScale(frmMain));
  return {r.left, r.top, r.width, r.height};
}

wxDataViewItem RowItem(int row) {
  auto* model = static_cast<wxDataViewVirtualListModel*>(frmMain->LstVwLessons->GetModel());
  return model->GetItem(static_cast<unsigned>(row));
}

std::optional<std::string> RunInPage(const std::string& script) {
  bool done = false;
  std::optional<std::string> answer;
  frmMain->WbBrwsrVideo->RunScript(script, [&](std::optional<std::string> json) {
    answer = std::move(json);
    done = true;
  });
  WaitFor([&] { return done; });
  return answer;
}

}  // namespace corvanta::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  auto* app = new corvanta::testing::GuiTestApp();
  wxApp::SetInstance(app);
  if (!wxEntryStart(argc, argv)) return 2;
  int result = 2;
  if (app->CallOnInit()) {
    app->OnRun();
    result = app->Result();
  }
  app->OnExit();
  wxEntryCleanup();
  return corvanta::testing::toolkitAssertedOutsideTests ? 1 : result;
}
