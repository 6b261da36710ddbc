#include "app/application.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/log.h>

#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <memory>

#include "app/unitmain.h"
#include "app/unitmiscfuncs.h"
#include "app/unitworkbookwindow.h"
#include "core/catalogue.h"
#include "core/command_line.h"
#include "core/error.h"
#include "core/messages.h"
#include "forms/desktop_session.h"
#include "forms/frames.h"
#include "plan/export.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/startup.h"
#include "practice/keys.h"
#include "practice/notes_export.h"
#include "search/course_search.h"
#include "store/exports.h"

namespace corvanta {
namespace {

// Where the course's practice page is written to be shown: beside its
// progress, or (none kept: --no-progress, no home folder) in the
// temporary folder.
std::string PracticePagePath(const std::string& course, bool keepProgress) {
  std::string folder = keepProgress ? platform::UserStateFolder(COURSEWARE_APP_ID) : "";
  std::error_code none;
  if (folder.empty()) folder = std::filesystem::temp_directory_path(none).string();
  return folder + "/" + CourseFileStem(course) + "-practice.htm";
}

TApplication* theApplication = nullptr;
// The exit code of a start that ends on purpose before the message loop (a
// course that cannot be opened, a cancelled choice). It outlives the
// application object, which wxEntry deletes.
std::optional<int> earlyExit;
}  // namespace

TApplication& Application() { return *theApplication; }

TApplication::TApplication(PageViewFactory pageViews, Launch launch)
    : pageViews_(std::move(pageViews)),
      windowsPageEngine_(forms::WindowsPageEngine()),
      launch_(std::move(launch)) {
  theApplication = this;
}

std::string DescribeError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Error& e) {
    return e.details().empty() ? e.what() : std::string(e.what()) + "\n\n" + e.details();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return std::string(kUnknownErrorMessage);
  }
}

bool TApplication::OnInit() {
  // What the toolkit has to say goes to stderr, never into a box the student
  // must answer; the program's own boxes are its own. (Set here, once the
  // toolkit has started, which also deletes it at the end.)
  delete wxLog::SetActiveTarget(new wxLogStderr);
  SetAppName(COURSEWARE_APP_ID);
  SetAppDisplayName(wxString::FromUTF8(std::string(kApplicationTitle)));
  SetExitOnFrameDelete(false);
  if (!launch_.startupError.empty()) {
    ShowErrorMessage(launch_.startupError);
    earlyExit = 2;
    return false;
  }
  if (launch_.askForCourse) {
    const std::optional<std::string> course =
        forms::AskForFolder(std::string(kChooseCourseTitle), WhyNoCourse);
    if (!course || !platform::ChangeDirectory(*course)) {
      // Cancelled (or a folder that would not open): nothing to start on.
      earlyExit = 0;
      return false;
    }
  }
  try {
    CreateWindows();
  } catch (...) {
    // A window that cannot be built (no web engine, say) ends start-up.
    ShowMessageBox(std::string(kStartupErrorCaption), DescribeError(std::current_exception()),
                   BoxIcon::kError);
    return false;  // wxEntry then gives -1, which RunApplication turns into 1
  }
  return true;
}

void TApplication::CreateWindows() {
  auto reportError = [this](std::exception_ptr error) { ShowApplicationError(error); };
  // The catalogue is read while the window is built: for a long one that
  // is most of the start-up, and it needs nothing of the window's. The
  // window gets the table once the lessons are counted; the thread then
  // reads every lesson, so that the rows are the course as it was at
  // start-up, whenever they are drawn or chosen.
  std::promise<std::optional<LessonTable>> counted;
  auto catalogue = std::make_shared<std::future<std::optional<LessonTable>>>(counted.get_future());
  loader_ = std::jthread([this, counted = std::move(counted)](std::stop_token stop) mutable {
    platform::NameThisThread("catalogue");
    std::function<void(std::stop_token)> complete;
    try {
      std::optional<LessonTable> table = LoadCatalogue();
      if (table) complete = table->Completion();
      counted.set_value(std::move(table));
    } catch (...) {
      // Passed to the window, whose creation handler reports it.
      counted.set_exception(std::current_exception());
      return;
    }
    bool read = false;
    try {
      if (complete) complete(stop);
      read = complete != nullptr;
    } catch (...) {
      // A lesson that could not be read here is read again, and its error
      // reported, when the window asks for it.
    }
    if (read && !stop.stop_requested()) {
      CallAfter([] {
        if (frmMain != nullptr) frmMain->LessonsRead();
      });
    }
  });
  const std::string course = platform::RealPath(".");
  if (launch_.keepProgress && !course.empty()) {
    const std::string folder = platform::UserStateFolder(COURSEWARE_APP_ID);
    if (folder.empty()) {
      std::cerr << "corvanta-courseware: progress is not kept: no home folder is known"
                << std::endl;
    } else {
      store_ = std::make_unique<store::CourseStore>(folder, course, [](const std::string& line) {
        std::cerr << "corvanta-courseware: " << line << std::endl;
      });
    }
  }
  const std::string practicePage = PracticePagePath(course, launch_.keepProgress);
  // What search reads is kept with what the program keeps: not at all
  // with --no-progress.
  const std::string cache =
      launch_.keepProgress && !course.empty() ? platform::UserCacheFolder(COURSEWARE_APP_ID) : "";
  CreateMainWindow({.pageViews = pageViews_,
                    .shell = shell_,
                    .website = COURSEWARE_WEBSITE,
                    .requestQuit = [this] { RequestQuit(); },
                    .reportError = reportError,
                    .catalogue = [catalogue] { return catalogue->get(); },
                    .pageViewsCanStart = CheckWebEngine,
                    .store = store_.get(),
                    .practicePage = practicePage,
                    .searchIndex = cache.empty() ? "" : cache + "/" + search::IndexFileName(course),
                    .soundFolder = std::filesystem::path(practicePage).parent_path().string(),
                    .courseFolder = course,
                    .bindings = launch_.bindings,
                    .windowsPageEngine = windowsPageEngine_});
  TfrmMain* main = frmMain;
  CreateWorkbookWindow({main, [main](std::function<void()> then) { main->AfterPlaced(then); },
                        pageViews_, [this] { WorkbookClosed(); },
                        [shell = shell_](const std::string& url) { OpenWebPage(*shell, url); },
                        reportError});
  main->SetWorkbookWindow(frmWkbkWindow);
}

void TApplication::WorkbookClosed() {
  if (frmMain != nullptr) frmMain->WorkbookClosed();
}

int TApplication::OnRun() {
  // Until now the end of the session ended the process at once.
  forms::OnSessionEnd([this] { SessionEnds(); });
  // The loop shows the main window, whether or not a quit request waits,
  // as the show command the program was started with asks.
  switch (platform::StartupShowCommand()) {
    case platform::StartupShow::kMaximized:
      frmMain->Maximize();
      frmMain->Show();
      break;
    case platform::StartupShow::kMinimizedNoActivate:
      frmMain->Iconize();
      frmMain->ShowWithoutActivating();
      break;
    case platform::StartupShow::kNormal:
      frmMain->Show();
      break;
  }
  // The web engine starts once the student sees the window, which never
  // waits for it.
  OnEngineFailure([this](std::exception_ptr error) { EngineFailed(error); });
  forms::AfterFirstSight(frmMain, StartPageViews);
  if (quitTakenBeforeLoop_) CallAfter(&TApplication::TakeQuitRequest);
  return wxApp::OnRun();
}

void TApplication::SessionEnds() {
  for (wxWindow* window : wxTopLevelWindows) {
    if (auto* box = dynamic_cast<wxDialog*>(window); box != nullptr && box->IsModal()) {
      box->EndModal(wxID_CANCEL);
    }
  }
  // Windows may end the process as soon as this returns.
  if (frmMain != nullptr) frmMain->SaveProgress();
  RequestQuit();
}

void TApplication::RequestQuit() { CallAfter(&TApplication::TakeQuitRequest); }

void TApplication::TakeQuitRequest() {
  // Exit, the window's close, the end of the session: the progress is on
  // disk before the program ends.
  if (frmMain != nullptr) frmMain->SaveProgress();
  if (GetMainLoop() == nullptr) {
    // Taken by a modal box's loop before the message loop exists: keep it
    // for the message loop.
    quitTakenBeforeLoop_ = true;
    return;
  }
  EndMessageLoop();
}

void TApplication::EndMessageLoop(int exitCode) { GetMainLoop()->ScheduleExit(exitCode); }

void TApplication::EngineFailed(std::exception_ptr error) {
  ShowMessageBox(std::string(kStartupErrorCaption), DescribeError(error), BoxIcon::kError);
  EndMessageLoop(1);
}

void TApplication::ShowApplicationError(std::exception_ptr error) {
  wxWindow* focus = wxWindow::FindFocus();
  ShowMessageBox(std::string(kApplicationTitle), ApplicationErrorText(DescribeError(error)),
                 BoxIcon::kError);
  if (focus != nullptr) focus->SetFocus();
}

bool TApplication::OnExceptionInMainLoop() {
  ShowApplicationError(std::current_exception());
  return true;
}

void TApplication::OnUnhandledException() {
  ShowMessageBox(std::string(kStartupErrorCaption), DescribeError(std::current_exception()),
                 BoxIcon::kError);
}

int RunApplication(const char* programName, Launch launch, PageViewFactory pageViews) {
  if (!forms::PrepareToolkit(COURSEWARE_APP_ID)) {
    if (!launch.startupError.empty()) return 2;  // already told on stderr
    std::cerr << "corvanta-courseware: " << kNoDesktopMessage << std::endl;
    return 1;
  }
  auto* app = new TApplication(std::move(pageViews), std::move(launch));
  wxApp::SetInstance(app);
  // The toolkit reads none of the program's arguments.
  int argc = 1;
  char* argv[] = {const_cast<char*>(programName), nullptr};
  earlyExit.reset();
  const int loopResult = wxEntry(argc, argv);
  if (earlyExit) return *earlyExit;
  // wxEntry gives -1 when start-up failed; every ordinary end is 0.
  return loopResult == 0 ? 0 : 1;
}

namespace {

// Goes into the COURSE of a command that prints something of a course:
// false (told on stderr) when it is no folder to go into.
bool EnterCourse(const CommandLine& line) {
  if (!line.course) return true;
  platform::RealFileSystem fs;
  CourseArgument course = ResolveCourseArgument(*line.course, fs);
  if (course.error.empty() && !platform::ChangeDirectory(course.folder)) {
    course.error = CourseMissingMessage(*line.course);
  }
  if (course.error.empty()) return true;
  std::cerr << "corvanta-courseware: " << course.error << std::endl;
  return false;
}

// --notes, --log, --plan: what `read` makes of the course's database on
// stdout, with the checker's exit statuses.
int PrintCourse(const CommandLine& line,
                const std::function<store::Export(const std::string& stateFolder)>& read) {
  if (!EnterCourse(line)) return 2;
  const store::Export told = read(platform::UserStateFolder(COURSEWARE_APP_ID));
  std::cout << told.out << std::flush;
  if (!told.error.empty()) std::cerr << "corvanta-courseware: " << told.error << std::endl;
  return told.status;
}

// The student's keys file, from the settings folder; its bad lines are
// told on stderr, and no file is no binding.
practice::Bindings ReadKeysFile() {
  const std::string folder = platform::UserConfigFolder(COURSEWARE_APP_ID);
  if (folder.empty()) return {};
  const std::string path =
      folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + "keys.conf";
  if (platform::KindOf(path) == platform::EntryKind::kMissing) return {};
  constexpr std::size_t kLargest = 1 << 20;
  const platform::FileContents file = platform::ReadRegularFile(path, kLargest);
  if (file.status != platform::FileContents::Status::kRead) {
    std::cerr << "corvanta-courseware: " << path << ": not read, no keys of your own" << std::endl;
    return {};
  }
  practice::Bindings bindings = practice::ReadBindings(file.bytes, path);
  for (const std::string& problem : bindings.problems) {
    std::cerr << "corvanta-courseware: " << problem << "\n";
  }
  std::cerr << std::flush;
  return bindings;
}

}  // namespace

int RunProgram(int argc, char** argv, PageViewFactory pageViews) {
  const CommandLine line = ParseCommandLine(platform::ProgramArguments(argc, argv));
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::cout << UsageText() << "\n" << practice::KeysHelp() << std::flush;
      return 0;
    case CommandLine::Action::kVersion:
      std::cout << VersionText() << std::flush;
      return 0;
    case CommandLine::Action::kUsageError:
      std::cerr << UsageErrorText(line.error) << std::flush;
      return 2;
    case CommandLine::Action::kNotes:
      return PrintCourse(line, store::ExportNotes);
    case CommandLine::Action::kLog:
      return PrintCourse(line, [&line](const std::string& state) {
        return store::ExportLog(state, line.json, practice::Today());
      });
    case CommandLine::Action::kPlan:
      return PrintCourse(line, [&line](const std::string& state) {
        return plan::ExportPlan(state, line.json, practice::Today());
      });
    case CommandLine::Action::kKeys:
      std::cout << practice::KeysInForce(ReadKeysFile()) << std::flush;
      return 0;
    case CommandLine::Action::kRun:
      break;
  }
  Launch launch;
  launch.keepProgress = line.keepProgress;
  launch.bindings = ReadKeysFile();
  platform::RealFileSystem fs;
  if (line.course) {
    // Every rule of the course (relative paths, the missing catalogue, the
    // fallback pages) works from the course folder as working directory.
    CourseArgument course = ResolveCourseArgument(*line.course, fs);
    if (course.error.empty() && !platform::ChangeDirectory(course.folder)) {
      course.error = CourseMissingMessage(*line.course);
    }
    if (!course.error.empty()) {
      std::cerr << "corvanta-courseware: " << course.error << std::endl;
      launch.startupError = course.error;
      RunApplication(argv[0], std::move(launch), std::move(pageViews));
      return 2;
    }
  } else if (line.ask && !fs.Exists(kCataloguePath)) {
    launch.askForCourse = true;
  }
  return RunApplication(argv[0], std::move(launch), std::move(pageViews));
}

}  // namespace corvanta
