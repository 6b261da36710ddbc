// The practice companion in the real main window: keys pressed while the
// lesson list has the focus reach the lesson's video, read back through
// the page view's own script results.
#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/panel.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/practice_page.h"
#include "forms/lessonlist.h"
#include "gui_support.h"
#include "unitmain.h"

namespace corvanta::testing {
namespace {

// What the page's practice script says of the video now, as JSON.
std::string PageState() {
  std::optional<std::string> state;
  bool answered = false;
  frmMain->WbBrwsrVideo->RunScript(
      "window.__corvantaPractice ? window.__corvantaPractice.state() : '{}'",
      [&](std::optional<std::string> json) {
        state = std::move(json);
        answered = true;
      });
  WaitFor([&] { return answered; });
  return state.value_or("");
}

bool StateHas(const std::string& fragment) {
  return WaitFor([&] { return PageState().find(fragment) != std::string::npos; });
}

// A number of the state's JSON; nothing for null or a missing name.
std::optional<double> Field(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("\"" + name + "\":");
  if (at == std::string::npos) return std::nullopt;
  const char* from = json.c_str() + at + name.size() + 3;
  char* end = nullptr;
  const double value = std::strtod(from, &end);
  return end == from ? std::nullopt : std::optional(value);
}

// Runs a script in the lesson's page and waits until it has run.
void RunInPage(const std::string& script) {
  bool done = false;
  frmMain->WbBrwsrVideo->RunScript(script, [&](std::optional<std::string>) { done = true; });
  WaitFor([&] { return done; });
}

double Now() { return Field(PageState(), "currentTime").value_or(-1); }

// Where a paused video has come to rest. The page says paused at once, but
// the engine's player may go on for a moment (a play or a seek it was
// carrying out), so the place counts once it has stayed put for 300 ms.
std::optional<double> RestingPlace() {
  double place = Now();
  auto since = std::chrono::steady_clock::now();
  const bool rested = WaitFor([&] {
    const std::string state = PageState();
    const double now = Field(state, "currentTime").value_or(-1);
    if (now != place || state.find("\"seeking\":false") == std::string::npos) {
      place = now;
      since = std::chrono::steady_clock::now();
    }
    return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(300);
  });
  return rested ? std::optional(place) : std::nullopt;
}

const forms::LessonListModel& ListModel() {
  return *static_cast<forms::LessonListModel*>(frmMain->LstVwLessons->GetModel());
}

// The practice course's lessons.
constexpr int kReadingTab = 0;  // no video
constexpr int kLongTake = 1;    // forty seconds of H.264
constexpr int kDamaged = 2;     // a video file that is none

void Press(const std::string& key) {
  RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
  RunTool({"xdotool", "key", "--clearmodifiers", key});
}

// Chooses a lesson and has its video playing, its first picture shown:
// the place a student can first seek from.
::testing::AssertionResult Playing(int row) {
  ClickRow(row);
  if (!StateHas("\"video\":true")) return ::testing::AssertionFailure() << PageState();
  RunInPage("document.querySelector('video').play()");
  if (!StateHas("\"paused\":false")) return ::testing::AssertionFailure() << PageState();
  if (!WaitFor([] { return Field(PageState(), "readyState").value_or(0) >= 2; }))
    return ::testing::AssertionFailure() << PageState();
  return ::testing::AssertionSuccess();
}

TEST(PracticeTest, KeysFromTheListReachTheLessonsVideo) {
  ProgramWindows windows(COURSEWARE_SAMPLE_COURSE);
  windows.ShowMain();
  ClickRow(0);  // Tuning Up: an H.264 video
  ASSERT_TRUE(StateHas("\"video\":true")) << PageState();
  ASSERT_TRUE(frmMain->LstVwLessons->HasFocus() ||
              frmMain->LstVwLessons->IsDescendant(wxWindow::FindFocus()));

  Press("bracketright");
  EXPECT_TRUE(StateHas("\"playbackRate\":1.05")) << PageState();
  EXPECT_TRUE(StateHas("\"preservesPitch\":true")) << PageState();
  Press("bracketleft");
  Press("bracketleft");
  EXPECT_TRUE(StateHas("\"playbackRate\":0.95")) << PageState();
  Press("BackSpace");
  EXPECT_TRUE(StateHas("\"playbackRate\":1,")) << PageState();
  EXPECT_EQ(frmMain->SelectedRow(), 0) << "the list's own keys saw nothing";

  Press("h");
  EXPECT_TRUE(StateHas("\"scale\":\"-1 1\"")) << PageState();
  Press("h");
  EXPECT_TRUE(StateHas("\"scale\":\"none\"")) << PageState();

  // The loop: marked twice, a second apart while the video plays, then
  // held between its marks; a third press clears it.
  Press("0");
  RunInPage("document.querySelector('video').play()");
  ASSERT_TRUE(StateHas("\"paused\":false")) << PageState();
  Press("k");
  ASSERT_TRUE(StateHas("\"paused\":true")) << PageState();
  Press("k");
  ASSERT_TRUE(StateHas("\"paused\":false")) << PageState();
  Press("l");
  ASSERT_TRUE(WaitFor([] { return Field(PageState(), "loopStart").has_value(); })) << PageState();
  const double start = *Field(PageState(), "loopStart");
  ASSERT_TRUE(WaitFor([&] { return Field(PageState(), "currentTime").value_or(0) > start + 1; }));
  Press("l");
  ASSERT_TRUE(WaitFor([] { return Field(PageState(), "loopEnd").has_value(); })) << PageState();
  const double end = *Field(PageState(), "loopEnd");
  // Past its end twice over, the video is still inside the loop.
  for (int look = 0; look < 3; ++look) {
    Settle(static_cast<int>((end - start) * 1000));
    const double at = Field(PageState(), "currentTime").value_or(-1);
    EXPECT_GE(at, start - 0.25) << look;
    EXPECT_LE(at, end + 0.25) << look;
  }
  Press("l");
  EXPECT_TRUE(StateHas("\"loopStart\":null,\"loopEnd\":null")) << PageState();
}

TEST(PracticeTest, PicksUpWhereTheStudentLeftOffAfterARestart) {
  double left = 0;
  {
    ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
    windows.ShowMain();
    ASSERT_TRUE(Playing(kLongTake));
    RunInPage("document.querySelector('video').currentTime = 20");
    ASSERT_TRUE(WaitFor([] { return Now() >= 20.5; })) << PageState();
    Press("bracketleft");
    Press("h");
    Press("w");
    ASSERT_TRUE(StateHas("\"watched\":true")) << PageState();
    EXPECT_TRUE(ListModel().Watched(kLongTake));
    EXPECT_FALSE(ListModel().Watched(kReadingTab));
    Press("k");
    ASSERT_TRUE(StateHas("\"paused\":true")) << PageState();
    left = Now();
    frmMain->SaveProgress();  // as the program does on its way out
  }

  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  // The start is as ever (nothing chosen), but the list's cursor rests on
  // the lesson played last, and its row keeps its mark.
  ASSERT_TRUE(WaitFor([] { return CursorRow(frmMain->LstVwLessons) == kLongTake; }));
  EXPECT_EQ(frmMain->SelectedRow(), -1);
  EXPECT_TRUE(WaitFor([] { return ListModel().Watched(kLongTake); }));
  ASSERT_TRUE(InputHandled());
  RunTool({"xdotool", "key", "--clearmodifiers", "Return"});
  ASSERT_TRUE(WaitFor([] { return frmMain->SelectedRow() == kLongTake; }));

  ASSERT_TRUE(StateHas("\"note\":\"Continuing from 0:2")) << PageState();
  EXPECT_TRUE(WaitFor([&] { return Now() >= left - 1; }, 5000)) << PageState();
  const double resumed = Now();
  EXPECT_LE(resumed, left + 3) << PageState();
  // The page plays on its own: from there, not frozen at the new place.
  EXPECT_TRUE(WaitFor([&] { return Now() > resumed + 0.5; })) << resumed << " " << PageState();
  EXPECT_TRUE(StateHas("\"playbackRate\":0.95")) << PageState();
  EXPECT_TRUE(StateHas("\"mirrored\":true")) << PageState();
  Press("0");
  EXPECT_TRUE(WaitFor([] { return Now() >= 0 && Now() < 3; })) << PageState();

  // Frame by frame while paused: the page does not tell the frame rate,
  // so a step is 1/30 s, measured from where the paused video came to rest.
  RunInPage("document.querySelector('video').pause()");
  ASSERT_TRUE(StateHas("\"paused\":true")) << PageState();
  const std::optional<double> rest = RestingPlace();
  ASSERT_TRUE(rest) << PageState();
  const double mark = *rest;
  Press("period");
  EXPECT_TRUE(WaitFor([&] { return std::abs(Now() - (mark + 1.0 / 30)) < 0.005; }))
      << mark << " " << PageState();
  Press("period");
  EXPECT_TRUE(WaitFor([&] { return std::abs(Now() - (mark + 2.0 / 30)) < 0.005; }))
      << mark << " " << PageState();
  Press("comma");
  Press("comma");
  EXPECT_TRUE(WaitFor([&] { return std::abs(Now() - mark) < 0.005; }))
      << mark << " " << PageState();
}

TEST(PracticeTest, TheLoopHoldsAndTheTrainerRaisesTheSpeedEachPass) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  for (int i = 0; i < 5; ++i) Press("bracketleft");
  ASSERT_TRUE(StateHas("\"playbackRate\":0.75")) << PageState();

  Press("l");
  ASSERT_TRUE(WaitFor([] { return Field(PageState(), "loopStart").has_value(); })) << PageState();
  const double start = *Field(PageState(), "loopStart");
  ASSERT_TRUE(WaitFor([&] { return Now() > start + 1.2; }));
  Press("l");
  ASSERT_TRUE(WaitFor([] { return Field(PageState(), "loopEnd").has_value(); })) << PageState();
  const double end = *Field(PageState(), "loopEnd");
  Press("t");
  ASSERT_TRUE(StateHas("\"trainer\":true")) << PageState();

  // Eight seconds of looking: never outside the marks, and a few passes
  // made, each 5 points faster.
  int passes = 0;
  double before = Now();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (std::chrono::steady_clock::now() < until) {
    Settle(100);
    const double at = Now();
    ASSERT_GE(at, start - 0.25);
    ASSERT_LE(at, end + 0.25);
    if (at < before - 0.5) ++passes;
    before = at;
  }
  EXPECT_GE(passes, 2);
  const double rate = Field(PageState(), "playbackRate").value_or(0);
  EXPECT_GE(rate, 0.75 + 0.05 * passes - 0.051) << passes << " passes";
  EXPECT_LE(rate, 1.0);
}

TEST(PracticeTest, FullScreenKeepsTheMirror) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ClickRow(kLongTake);
  ASSERT_TRUE(StateHas("\"video\":true")) << PageState();
  Press("h");
  ASSERT_TRUE(StateHas("\"scale\":\"-1 1\"")) << PageState();
  // The page's own full-screen button does this.
  RunInPage("document.querySelector('video').webkitRequestFullscreen()");
  ASSERT_TRUE(StateHas("\"fullScreen\":true")) << PageState();
  ASSERT_TRUE(WaitFor([] { return !frmMain->Panel1->IsShown(); }));
  EXPECT_TRUE(StateHas("\"scale\":\"-1 1\"")) << PageState();
  Press("h");
  EXPECT_TRUE(StateHas("\"scale\":\"none\"")) << PageState();
  Press("h");
  EXPECT_TRUE(StateHas("\"scale\":\"-1 1\"")) << PageState();
  RunInPage("document.webkitExitFullscreen()");
  ASSERT_TRUE(StateHas("\"fullScreen\":false")) << PageState();
  EXPECT_TRUE(StateHas("\"scale\":\"-1 1\"")) << PageState();
}

TEST(PracticeTest, AVideoThatCannotPlaySaysSoOverIt) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ClickRow(kDamaged);
  EXPECT_TRUE(StateHas("\"note\":\"This video cannot play")) << PageState();
  // A page without a video takes no practice key: the list keeps its own.
  ClickRow(kReadingTab);
  ASSERT_TRUE(StateHas("\"video\":false")) << PageState();
  EXPECT_EQ(frmMain->SelectedRow(), kReadingTab);
}

}  // namespace
}  // namespace corvanta::testing
