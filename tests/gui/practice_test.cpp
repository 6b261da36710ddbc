// The practice room in the real main window, on both of its paths: WebKitGTK
// as the program uses it on Linux, and WebKitGTK working as Windows' engine
// does (scripts after each load, no page messages, the reports asked for,
// and what Internet Explorer 11 lacks taken away). Keys pressed while the
// lesson list has the focus reach the lesson's video; what the page does
// is read back through its script's own state.
#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/panel.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "app/unitmain.h"
#include "core/json.h"
#include "forms/layout.h"
#include "forms/lessonlist.h"
#include "forms/listcursor.h"
#include "gui_support.h"
#include "practice/protocol.h"
#include "practice/texts.h"

namespace corvanta::testing {
namespace {

namespace layout = forms::main_window;

// What the page's practice script says of the video now.
json::Value PageState() {
  std::optional<std::string> state;
  bool answered = false;
  frmMain->WbBrwsrVideo->RunScript(
      "window.__corvantaPractice ? window.__corvantaPractice.state() : '{}'",
      [&](std::optional<std::string> text) {
        state = std::move(text);
        answered = true;
      });
  WaitFor([&] { return answered; });
  return json::Parse(state.value_or("{}")).value_or(json::Value{});
}

std::string Text(const json::Value& value) {
  const std::optional<double> number = value.Number();
  if (number) return json::Number(*number);
  if (const std::string* text = value.String()) return *text;
  if (value.Bool()) return *value.Bool() ? "true" : "false";
  return value.IsNull() ? "null" : "...";
}

// One field of the state, written out for a failure's message.
std::string Show(const json::Value& state) {
  std::string out;
  if (const auto* members = std::get_if<json::Members>(&state.data)) {
    for (const auto& [name, value] : *members) out += name + "=" + Text(value) + " ";
  }
  return out;
}

std::optional<double> Number(const json::Value& state, const char* name) {
  const json::Value* value = state.Member(name);
  return value != nullptr ? value->Number() : std::nullopt;
}

bool Flag(const json::Value& state, const char* name) {
  const json::Value* value = state.Member(name);
  return value != nullptr && value->Bool().value_or(false);
}

// Chooses a lesson, and waits until the program has given its page the
// lesson's practice: from then on it takes the practice keys.
::testing::AssertionResult Choose(int row);

// A part of the page's state as the script tells it, waited for.
::testing::AssertionResult Soon(const std::function<bool(const json::Value&)>& holds) {
  json::Value last;
  if (WaitFor([&] { return holds(last = PageState()); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(last);
}

::testing::AssertionResult FlagSoon(const char* name, bool value) {
  return Soon([&](const json::Value& s) {
    const json::Value* v = s.Member(name);
    return v != nullptr && v->Bool() == value;
  });
}

::testing::AssertionResult NumberSoon(const char* name, double value) {
  return Soon([&](const json::Value& s) {
    const std::optional<double> v = Number(s, name);
    return v && std::abs(*v - value) < 1e-6;
  });
}

// Runs a script in the lesson's page and waits until it has run.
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

::testing::AssertionResult Choose(int row) {
  ClickRow(row);
  return FlagSoon("restored", true);
}

double Now() { return Number(PageState(), "currentTime").value_or(-1); }

// Where a paused video has come to rest. The page says paused at once, but
// the engine's player may go on for a moment (a play or a seek it was
// carrying out), so the place counts once it has stayed put for 300 ms.
std::optional<double> RestingPlace() {
  double place = Now();
  auto since = std::chrono::steady_clock::now();
  const bool rested = WaitFor([&] {
    const json::Value state = PageState();
    const double now = Number(state, "currentTime").value_or(-1);
    if (now != place || Flag(state, "seeking")) {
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
constexpr int kLongTake = 1;    // forty seconds of H.264, with the video's own controls
constexpr int kDamaged = 2;     // a video file that is none
constexpr int kQuietTake = 3;   // the same video without controls, on a green page

void Press(const std::string& key) {
  RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
  RunTool({"xdotool", "key", "--clearmodifiers", key});
}

class PracticeTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override { UseEngine(GetParam()); }
  void TearDown() override { UseEngine(Engine::kWebKit); }

  // Chooses a lesson and has its video playing, its first picture shown:
  // the place a student can first seek from.
  ::testing::AssertionResult Playing(int row) {
    if (!Choose(row)) return ::testing::AssertionFailure() << "no video";
    RunInPage("document.querySelector('video').play()");
    if (!FlagSoon("paused", false)) return ::testing::AssertionFailure() << "not playing";
    return Soon([](const json::Value& s) { return Number(s, "readyState").value_or(0) >= 2; });
  }
};

// The Windows path runs with what IE 11 lacks taken away: the profile took.
TEST(PracticeWindowsPathTest, RunsWithoutWhatInternetExplorerLacks) {
  UseEngine(Engine::kWindows);
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(kLongTake));
  const std::optional<std::string> gone = RunInPage("window.__ie11Profile");
  ASSERT_TRUE(gone);
  const std::string undefinedTwentyTwo = [] {
    std::string all;
    for (int i = 0; i < 22; ++i) all += i == 0 ? "undefined" : " undefined";
    return all;
  }();
  EXPECT_EQ(*gone, undefinedTwentyTwo);
  EXPECT_EQ(RunInPage("typeof window.__corvantaPractice.take"), "function")
      << "the script runs there all the same";
  UseEngine(Engine::kWebKit);
}

TEST_P(PracticeTest, KeysFromTheListReachTheLessonsVideo) {
  ProgramWindows windows(COURSEWARE_SAMPLE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(0));  // Tuning Up: an H.264 video
  ASSERT_TRUE(frmMain->LstVwLessons->HasFocus() ||
              frmMain->LstVwLessons->IsDescendant(wxWindow::FindFocus()));

  Press("bracketright");
  EXPECT_TRUE(NumberSoon("playbackRate", 1.05));
  EXPECT_TRUE(FlagSoon("preservesPitch", true));
  Press("bracketleft");
  Press("bracketleft");
  EXPECT_TRUE(NumberSoon("playbackRate", 0.95));
  Press("BackSpace");
  EXPECT_TRUE(NumberSoon("playbackRate", 1));
  EXPECT_EQ(frmMain->SelectedRow(), 0) << "the list's own keys saw nothing";

  // The loop: marked twice, a second apart while the video plays, then
  // held between its marks; a third press clears it.
  Press("0");
  RunInPage("document.querySelector('video').play()");
  ASSERT_TRUE(FlagSoon("paused", false));
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", true));
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", false));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopStart").has_value(); }));
  const double start = *Number(PageState(), "loopStart");
  ASSERT_TRUE(WaitFor([&] { return Now() > start + 1; }));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopEnd").has_value(); }));
  const double end = *Number(PageState(), "loopEnd");
  // Past its end twice over, the video is still inside the loop.
  for (int look = 0; look < 3; ++look) {
    Settle(static_cast<int>((end - start) * 1000));
    const double at = Now();
    EXPECT_GE(at, start - 0.25) << look;
    EXPECT_LE(at, end + 0.25) << look;
  }
  Press("l");
  EXPECT_TRUE(Soon([](const json::Value& s) {
    return s.Member("loopStart")->IsNull() && s.Member("loopEnd")->IsNull();
  }));
}

// The bar over the video: one line, never wider than the video, at most a
// fifth of its height; the state in it; shown by a key or the pointer and
// gone after two quiet seconds.
TEST_P(PracticeTest, TheBarFitsTheVideo) {
  ProgramWindows windows(COURSEWARE_SAMPLE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(0));
  const auto fits = [](const json::Value& s) {
    const json::Value* bar = s.Member("barRect");
    const json::Value* video = s.Member("videoRect");
    if (bar == nullptr || video == nullptr || bar->IsNull() || video->IsNull()) return false;
    const double width = *Number(*bar, "width"), height = *Number(*bar, "height");
    const double left = *Number(*bar, "left"), videoLeft = *Number(*video, "left");
    return Number(s, "barRows") == 1.0 && width <= *Number(*video, "width") + 0.5 &&
           left >= videoLeft - 0.5 && left + width <= videoLeft + *Number(*video, "width") + 0.5 &&
           height <= *Number(*video, "height") / 5 + 0.5;
  };
  const auto has = [](const json::Value& s, const char* item) {
    const json::Array* items = s.Member("barItems")->Items();
    for (const json::Value& i : *items) {
      if (*i.String() == item) return true;
    }
    return false;
  };
  Press("bracketleft");
  ASSERT_TRUE(FlagSoon("bar", true));
  EXPECT_TRUE(Soon([&](const json::Value& s) { return fits(s) && has(s, "speed"); }));
  // Everything at once still fits, the state always there.
  Press("l");
  Press("t");
  Press("w");
  Press("h");
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    return fits(s) && Flag(s, "mirrored") && has(s, "speed") && has(s, "loop") &&
           has(s, "trainer") && has(s, "mirror");
  }));
  // Mirrored, the page's controls give way to the bar's: play, the
  // position and the time.
  EXPECT_TRUE(FlagSoon("controls", false));
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    return has(s, "playPause") && has(s, "position") && has(s, "time");
  }));
  const std::optional<std::string> transform =
      RunInPage("getComputedStyle(document.querySelector('video')).transform");
  EXPECT_EQ(transform, "matrix(-1, 0, 0, 1, 0, 0)");
  Press("h");
  EXPECT_TRUE(FlagSoon("controls", true)) << "the page's controls are back";
  EXPECT_TRUE(Soon([&](const json::Value& s) { return !has(s, "position"); }));
  // Two quiet seconds and the bar is gone; the pointer over the video
  // brings it back.
  EXPECT_TRUE(FlagSoon("bar", false));
  const json::Value video = *PageState().Member("videoRect");
  const wxPoint page = frmMain->WbBrwsrVideo->Window()->GetScreenPosition();
  RunTool({"xdotool", "mousemove",
           std::to_string(page.x + static_cast<int>(*Number(video, "left") + 40)),
           std::to_string(page.y + static_cast<int>(*Number(video, "top") + 60)),
           "mousemove_relative", "3", "3"});
  EXPECT_TRUE(FlagSoon("bar", true));
}

TEST_P(PracticeTest, AVideoWithoutControlsGetsNoneFromTheMirror) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(kQuietTake));
  EXPECT_TRUE(FlagSoon("controls", false));
  Press("h");
  ASSERT_TRUE(FlagSoon("mirrored", true));
  Press("h");
  ASSERT_TRUE(FlagSoon("mirrored", false));
  EXPECT_TRUE(FlagSoon("controls", false));
  EXPECT_EQ(RunInPage("String(document.querySelector('video').hasAttribute('controls'))"), "false");
}

TEST_P(PracticeTest, PicksUpWhereTheStudentLeftOffAfterARestart) {
  double left = 0;
  {
    ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
    windows.ShowMain();
    ASSERT_TRUE(Playing(kLongTake));
    RunInPage("document.querySelector('video').currentTime = 20");
    ASSERT_TRUE(WaitFor([] { return Now() >= 20.5; })) << Show(PageState());
    Press("bracketleft");
    Press("h");
    Press("w");
    ASSERT_TRUE(FlagSoon("watched", true));
    EXPECT_TRUE(ListModel().Watched(kLongTake));
    EXPECT_FALSE(ListModel().Watched(kReadingTab));
    Press("k");
    ASSERT_TRUE(FlagSoon("paused", true));
    left = Now();
    frmMain->SaveProgress();  // as the program does on its way out
  }

  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  // The start is as ever (nothing chosen), but the list's cursor rests on
  // the lesson played last, and its row keeps its mark.
  ASSERT_TRUE(WaitFor([] { return forms::CursorRow(frmMain->LstVwLessons) == kLongTake; }));
  EXPECT_EQ(frmMain->SelectedRow(), -1);
  EXPECT_TRUE(WaitFor([] { return ListModel().Watched(kLongTake); }));
  ASSERT_TRUE(InputHandled());
  RunTool({"xdotool", "key", "--clearmodifiers", "Return"});
  ASSERT_TRUE(WaitFor([] { return frmMain->SelectedRow() == kLongTake; }));

  ASSERT_TRUE(Soon([](const json::Value& s) {
    const json::Value* note = s.Member("note");
    return note != nullptr && note->String() != nullptr &&
           note->String()->rfind("Continuing from 0:2", 0) == 0 &&
           note->String()->find(": press 0 to start from the beginning") != std::string::npos;
  }));
  EXPECT_TRUE(WaitFor([&] { return Now() >= left - 1; }, 5000)) << Show(PageState());
  const double resumed = Now();
  EXPECT_LE(resumed, left + 3) << Show(PageState());
  // The page plays on its own: from there, not frozen at the new place.
  EXPECT_TRUE(WaitFor([&] { return Now() > resumed + 0.5; })) << resumed << Show(PageState());
  EXPECT_TRUE(NumberSoon("playbackRate", 0.95));
  EXPECT_TRUE(FlagSoon("mirrored", true));
  Press("0");
  EXPECT_TRUE(WaitFor([] { return Now() >= 0 && Now() < 3; })) << Show(PageState());

  // Frame by frame while paused: the page does not tell the frame rate,
  // so a step is 1/30 s, measured from where the paused video came to rest.
  RunInPage("document.querySelector('video').pause()");
  ASSERT_TRUE(FlagSoon("paused", true));
  const std::optional<double> rest = RestingPlace();
  ASSERT_TRUE(rest) << Show(PageState());
  const double mark = *rest;
  Press("period");
  EXPECT_TRUE(WaitFor([&] { return std::abs(Now() - (mark + 1.0 / 30)) < 0.005; }))
      << mark << " " << Show(PageState());
  Press("period");
  EXPECT_TRUE(WaitFor([&] { return std::abs(Now() - (mark + 2.0 / 30)) < 0.005; }))
      << mark << " " << Show(PageState());
  Press("comma");
  Press("comma");
  EXPECT_TRUE(WaitFor([&] { return std::abs(Now() - mark) < 0.005; }))
      << mark << " " << Show(PageState());
}

TEST_P(PracticeTest, TheLoopHoldsAndTheTrainerRaisesTheSpeedEachPass) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  for (int i = 0; i < 5; ++i) Press("bracketleft");
  ASSERT_TRUE(NumberSoon("playbackRate", 0.75));

  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopStart").has_value(); }));
  const double start = *Number(PageState(), "loopStart");
  ASSERT_TRUE(WaitFor([&] { return Now() > start + 1.2; }));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopEnd").has_value(); }));
  const double end = *Number(PageState(), "loopEnd");
  Press("t");
  ASSERT_TRUE(FlagSoon("trainer", true));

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
  const double rate = Number(PageState(), "playbackRate").value_or(0);
  EXPECT_GE(rate, 0.75 + 0.05 * passes - 0.051) << passes << " passes";
  EXPECT_LE(rate, 1.0);
}

// The video's own full-screen button (its request for the engine's full
// screen): the video fills the window instead, which goes full screen, and
// the bar stays over it. The mirror holds there and hides the controls
// there too; Esc ends it.
TEST_P(PracticeTest, FullScreenKeepsTheBarAndTheMirror) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(kLongTake));
  RunInPage("document.querySelector('video').webkitRequestFullscreen()");
  ASSERT_TRUE(FlagSoon("fullScreen", true));
  ASSERT_TRUE(WaitFor([] { return frmMain->IsFullScreen() && !frmMain->Panel1->IsShown(); }));
  // The video fills the page view, which fills the screen.
  EXPECT_TRUE(Soon([](const json::Value& s) {
    const wxSize view = frmMain->WbBrwsrVideo->Window()->GetClientSize();
    const json::Value* video = s.Member("videoRect");
    return view.x > Scaled(layout::kWbBrwsrVideo).width * 2 && video != nullptr &&
           std::abs(*Number(*video, "width") - view.x) < 20 &&
           std::abs(*Number(*video, "height") - view.y) < 20;
  }));
  Press("h");
  EXPECT_TRUE(FlagSoon("controls", false));
  EXPECT_TRUE(FlagSoon("bar", true));
  EXPECT_EQ(RunInPage("getComputedStyle(document.querySelector('video')).transform"),
            "matrix(-1, 0, 0, 1, 0, 0)");
  Press("Escape");
  ASSERT_TRUE(FlagSoon("fullScreen", false));
  EXPECT_TRUE(WaitFor([] { return !frmMain->IsFullScreen() && frmMain->Panel1->IsShown(); }));
  EXPECT_TRUE(FlagSoon("mirrored", true));
  EXPECT_EQ(RunInPage("getComputedStyle(document.querySelector('video')).transform"),
            "matrix(-1, 0, 0, 1, 0, 0)");
  // The bar's key: full screen and back.
  Press("f");
  EXPECT_TRUE(WaitFor([] { return frmMain->IsFullScreen(); }));
  Press("f");
  EXPECT_TRUE(WaitFor([] { return !frmMain->IsFullScreen(); }));
}

TEST_P(PracticeTest, AVideoThatCannotPlaySaysWhyOverIt) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ClickRow(kDamaged);
  // The engine reads a file that is no video as a format it cannot play.
  const std::string expected(GetParam() == Engine::kWindows
                                 ? practice::texts::kVideoNoMediaOnWindows
                                 : practice::texts::kVideoNoDecoderOnLinux);
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    const json::Value* note = s.Member("note");
    return note != nullptr && note->String() != nullptr && *note->String() == expected;
  }));
  // A page without a video takes no practice key: the list keeps its own.
  ClickRow(kReadingTab);
  ASSERT_TRUE(FlagSoon("video", false));
  EXPECT_EQ(frmMain->SelectedRow(), kReadingTab);
}

INSTANTIATE_TEST_SUITE_P(Engines, PracticeTest,
                         ::testing::Values(Engine::kWebKit, Engine::kWindows),
                         [](const ::testing::TestParamInfo<Engine>& engine) {
                           return std::string(EngineName(engine.param));
                         });

}  // namespace
}  // namespace corvanta::testing
