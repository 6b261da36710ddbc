// The practice room in the real main window, on both of its paths: WebKitGTK
// as the program uses it on Linux, and WebKitGTK working as Windows' engine
// does (scripts after each load, no page messages, the reports asked for,
// and what Internet Explorer 11 lacks taken away). Keys pressed while the
// lesson list has the focus reach the lesson's video; what the page does
// is read back through its script's own state.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "app/unitmain.h"
#include "core/file_url.h"
#include "core/json.h"
#include "core/messages.h"
#include "forms/layout.h"
#include "forms/lessonlist.h"
#include "forms/listcursor.h"
#include "gui_support.h"
#include "platform/files.h"
#include "platform/microphone.h"
#include "practice/keys.h"
#include "practice/log.h"
#include "practice/notes_export.h"
#include "practice/progress.h"
#include "practice/protocol.h"
#include "practice/texts.h"
#include "search/course_search.h"
#include "search_field/search_field.h"
#include "sound_card.h"
#include "store/course_store.h"
#include "store/exports.h"
#include "takes/take.h"
#include "takes/wav.h"
#include "tuner/note.h"
#include "tuner/pitch.h"
#include "tuner/view.h"
#include "unit/synth.h"
#include "unit/virtual_microphone.h"

namespace corvanta::testing {
namespace {

namespace layout = forms::main_window;
using namespace std::chrono_literals;

// The answer to a question put to the page (a script that changes
// nothing). A question the engine drops now and then on a busy machine (no
// answer, not even an empty one) is asked again.
std::optional<std::string> Ask(const std::string& question) {
  std::optional<std::string> answer;
  WaitFor([&] {
    bool answered = false;
    frmMain->WbBrwsrVideo->RunScript(question, [&](std::optional<std::string> text) {
      answer = std::move(text);
      answered = true;
    });
    WaitFor([&] { return answered; }, 5000);
    return answer.has_value();
  });
  return answer;
}

// What the page's practice script says of the video now.
json::Value PageState() {
  const std::optional<std::string> state =
      Ask("window.__corvantaPractice ? window.__corvantaPractice.state() : '{}'");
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

// How many of the screen's pixels a CSS pixel of the page takes: the engine
// zooms pages with the desktop's text size.
double PageZoom(const json::Value& state) {
  const double width = Number(state, "viewWidth").value_or(0);
  return width > 0 ? frmMain->WbBrwsrVideo->Window()->GetClientSize().x / width : 1.0;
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

::testing::AssertionResult Choose(int row) {
  ClickRow(row);
  // The lesson's own page, not the one it replaces, which may still be
  // there and say the same.
  const std::string page =
      FileUrlFromPath(frmMain->Lessons().at(static_cast<std::size_t>(row)).videoPage);
  ::testing::AssertionResult restored = Soon([&](const json::Value& s) {
    const json::Value* shown = s.Member("page");
    return Flag(s, "restored") && shown != nullptr && shown->String() != nullptr &&
           SamePage(*shown->String(), page);
  });
  if (!restored) {
    restored << " row " << frmMain->SelectedRow() << " page asked "
             << frmMain->WbBrwsrVideo->RequestedUrl() << " shown "
             << frmMain->WbBrwsrVideo->CurrentUrl();
  }
  return restored;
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
constexpr int kQuietTake = 3;   // a checkerboard video without controls, on a green page
constexpr int kSizeless = 4;    // the same, its size only its video's own
constexpr int kStall = 5;       // the long take on a page that keeps the end of each seek
constexpr int kFields = 6;      // the checkerboard, with text fields in and out of a shadow root
constexpr int kChaptered = 7;   // the long take with the publisher's chapters (a WebVTT file)
constexpr int kMissing = 8;     // a page whose video file is not in the course
constexpr int kOtherCase = 9;   // the long take, its page naming it in capitals

void PressIn(wxWindow* window, const std::string& key) {
  RunTool({"xdotool", "windowactivate", "--sync", XWindowId(window)});
  RunTool({"xdotool", "key", "--clearmodifiers", key});
}

void Press(const std::string& key) { PressIn(frmMain, key); }

// Chooses a lesson and has its video playing, its first picture shown: the
// place a student can first seek from.
::testing::AssertionResult Playing(int row) {
  if (::testing::AssertionResult chosen = Choose(row); !chosen) return chosen << " (not chosen)";
  RunInPage("document.querySelector('video').play()");
  if (!FlagSoon("paused", false)) return ::testing::AssertionFailure() << "not playing";
  return Soon([](const json::Value& s) { return Number(s, "readyState").value_or(0) >= 2; });
}

// Chooses a lesson, has its video playing and moves it to `at`: the test
// goes on once the video has played on to `reached`.
::testing::AssertionResult PlayingFrom(int row, double at, double reached) {
  if (::testing::AssertionResult playing = Playing(row); !playing) return playing;
  RunInPage("document.querySelector('video').currentTime = " + json::Number(at));
  if (WaitFor([reached] { return Now() >= reached; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(PageState());
}

class PracticeTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override { UseEngine(GetParam()); }
  void TearDown() override { UseEngine(Engine::kWebKit); }
};

// The Windows path runs with what IE 11 lacks taken away: the profile took.
TEST(PracticeWindowsPathTest, RunsWithoutWhatInternetExplorerLacks) {
  UseEngine(Engine::kWindows);
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(kLongTake));
  const std::optional<std::string> gone = RunInPage("window.__ie11Profile");
  ASSERT_TRUE(gone);
  const std::string undefinedTwentySeven = [] {
    std::string all;
    for (int i = 0; i < 27; ++i) all += i == 0 ? "undefined" : " undefined";
    return all;
  }();
  EXPECT_EQ(*gone, undefinedTwentySeven);
  EXPECT_EQ(RunInPage("window.__ie11Ways"), "11 | undefined | color: red; | Esc | Del | function")
      << "the document's mode, play() without a promise, no scale in a style's text, the "
         "names of Esc and Delete, full screen by its ms- name";
  // The script runs there all the same: a key goes from the page to the
  // program (its queue, taken) and back (a command).
  Press("h");
  EXPECT_TRUE(FlagSoon("mirrored", true));
  UseEngine(Engine::kWebKit);
}

TEST_P(PracticeTest, KeysFromTheListReachTheLessonsVideo) {
  ProgramWindows windows(COURSEWARE_SAMPLE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(0));  // Tuning Up: an H.264 video
  ASSERT_TRUE(frmMain->LstVwLessons->HasFocus() ||
              frmMain->LstVwLessons->IsDescendant(wxWindow::FindFocus()));
  // A video that plays says nothing over itself, also a moment later.
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "readyState") >= 2.0; }));
  Settle(1500);
  EXPECT_EQ(Text(*PageState().Member("note")), "");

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

// A key that is no practice key, typed on the list, finds a lesson by the
// start of its title and never drops the chosen one: GTK's own search
// opened over the list and cleared the selection (the workbook's button
// greyed), and found nothing.
TEST_P(PracticeTest, KeysTypedOnTheListFindLessonsAndNeverDropTheChosenOne) {
  ProgramWindows windows(COURSEWARE_SAMPLE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(0));  // Tuning Up
  ASSERT_TRUE(frmMain->BBtnOpenInWord->IsEnabled());
  Press("x");
  Press("slash");
  Press("Escape");
  // A practice key after them: once it has acted, so have they.
  Press("bracketright");
  ASSERT_TRUE(NumberSoon("playbackRate", 1.05));
  EXPECT_EQ(frmMain->SelectedRow(), 0);
  EXPECT_TRUE(frmMain->BBtnOpenInWord->IsEnabled());
  const auto chosen = [](int row) {
    return WaitFor([row] { return frmMain->SelectedRow() == row; });
  };
  // Keys typed in quick succession are one title's start; a key after one
  // that found nothing starts again.
  Press("o");
  Press("p");
  Press("e");
  EXPECT_TRUE(chosen(1)) << "ope: Open Chords; chosen " << frmMain->SelectedRow();
  EXPECT_TRUE(WaitFor([] { return frmMain->BBtnOpenInWord->IsEnabled(); }));
  Press("x");
  Press("y");
  EXPECT_TRUE(chosen(3)) << "x, then y: Your First Song; chosen " << frmMain->SelectedRow();
}

// The dialog of the key list, where it shows.
wxDialog* KeyList() {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* box = dynamic_cast<wxDialog*>(w);
    if (box != nullptr && box->IsShown() &&
        box->GetTitle().utf8_string() == practice::texts::kKeyListTitle) {
      return box;
    }
  }
  return nullptr;
}

std::string KeyListText(wxDialog* box) {
  for (wxWindow* child : box->GetChildren()) {
    if (auto* text = dynamic_cast<wxTextCtrl*>(child)) return text->GetValue().utf8_string();
  }
  return {};
}

// The keys every player has: Space plays and pauses, Left and Right go 5 s
// back and forward, but Space on a button presses it. A section's digit
// plays it while paused too. F1 and ? show every key, as --help tells them,
// wherever the focus is; Esc, F1 or ? closes the list.
TEST_P(PracticeTest, TheKeysEveryPlayerHasAndTheListOfKeys) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kLongTake, 20, 20.5));
  Press("space");
  ASSERT_TRUE(FlagSoon("paused", true));
  const double at = Now();
  Press("Left");
  EXPECT_TRUE(WaitFor([&] { return std::abs(Now() - (at - 5)) < 0.3; })) << Now();
  Press("Right");
  Press("Right");
  EXPECT_TRUE(WaitFor([&] { return std::abs(Now() - (at + 5)) < 0.3; })) << Now();
  Press("space");
  EXPECT_TRUE(FlagSoon("paused", false));

  // A section saved, the video paused: its digit plays it from its start.
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopStart").has_value(); }));
  const double start = *Number(PageState(), "loopStart");
  ASSERT_TRUE(WaitFor([&] { return Now() > start + 1.5; }));
  Press("l");
  Press("s");
  ASSERT_TRUE(Soon([](const json::Value& s) {
    const json::Array* marks = s.Member("marks")->Items();
    return marks != nullptr && marks->size() == 1;
  }));
  Press("1");  // the section's loop ends
  ASSERT_TRUE(Soon([](const json::Value& s) { return s.Member("loopStart")->IsNull(); }));
  Press("space");
  ASSERT_TRUE(FlagSoon("paused", true));
  Press("1");
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    return !Flag(s, "paused") && Number(s, "loopStart") == start;
  })) << "the digit while paused plays its section";

  // The list of keys, from the list of lessons and from the page.
  Press("F1");
  ASSERT_TRUE(WaitFor([] { return KeyList() != nullptr; }));
  EXPECT_EQ(KeyListText(KeyList()), practice::KeysHelp());
  PressIn(KeyList(), "Escape");
  EXPECT_TRUE(WaitFor([] { return KeyList() == nullptr; }));
  Press("F1");
  ASSERT_TRUE(WaitFor([] { return KeyList() != nullptr; }));
  Press("Escape");  // in the main window, whose key Esc is too
  EXPECT_TRUE(WaitFor([] { return KeyList() == nullptr; }));
  RunInPage("document.querySelector('video').focus()");
  frmMain->WbBrwsrVideo->Window()->SetFocus();
  Press("shift+slash");
  ASSERT_TRUE(WaitFor([] { return KeyList() != nullptr; }));
  PressIn(KeyList(), "Escape");
  EXPECT_TRUE(WaitFor([] { return KeyList() == nullptr; }));

  // Space on a button presses it, and the video plays on.
  Press("space");
  ASSERT_TRUE(FlagSoon("paused", true));
  frmMain->BBtnShowWkbk->SetFocus();
  ASSERT_TRUE(WaitFor([] { return wxWindow::FindFocus() == frmMain->BBtnShowWkbk; }));
  Press("space");
  EXPECT_TRUE(WaitFor([] { return frmMain->BBtnHideWkbk->IsShown(); })) << "the button pressed";
  EXPECT_TRUE(Flag(PageState(), "paused")) << "and the video left as it was";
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
    const json::Array* clipped = s.Member("barClipped")->Items();
    return Number(s, "barRows") == 1.0 && clipped != nullptr && clipped->empty() &&
           width <= *Number(*video, "width") + 0.5 && left >= videoLeft - 0.5 &&
           left + width <= videoLeft + *Number(*video, "width") + 0.5 &&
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

// The bar keeps its buttons while it is drawn again with every tick of the
// video (a button made anew under the pointer loses its tooltip), and
// stays while the pointer is on it: a tooltip read is not left behind by a
// bar that went.
TEST_P(PracticeTest, TheBarKeepsItsButtonsAndStaysUnderThePointer) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  Press("h");  // mirrored: the bar stands in for the page's controls, drawn at each tick
  ASSERT_TRUE(FlagSoon("controls", false));
  ASSERT_TRUE(FlagSoon("bar", true));
  const json::Value before = PageState();
  const json::Value* bar = before.Member("barRect");
  ASSERT_TRUE(bar != nullptr && !bar->IsNull());
  const double ratio = PageZoom(before);
  const wxPoint page = frmMain->WbBrwsrVideo->Window()->GetScreenPosition();
  RunTool(
      {"xdotool", "mousemove",
       std::to_string(page.x + static_cast<int>((*Number(*bar, "left") + 6) * ratio)),
       std::to_string(page.y + static_cast<int>(
                                   (*Number(*bar, "top") + *Number(*bar, "height") / 2) * ratio))});
  ASSERT_TRUE(FlagSoon("bar", true));
  const double made = *Number(PageState(), "iconsMade");
  // Longer than the bar's two quiet seconds, on the bar.
  const double from = Now();
  ASSERT_TRUE(WaitFor([&] { return Now() > from + 3.5; }));
  const json::Value after = PageState();
  EXPECT_TRUE(Flag(after, "bar")) << "the bar went from under the pointer";
  EXPECT_EQ(Number(after, "iconsMade"), made)
      << "the bar was drawn anew over " << Now() - from << " s of play";
  const wxPoint list = frmMain->LstVwLessons->GetScreenPosition();
  RunTool({"xdotool", "mousemove", std::to_string(list.x + 20), std::to_string(list.y + 20)});
  EXPECT_TRUE(FlagSoon("bar", false)) << "the bar goes once the pointer has left it";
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
  ASSERT_TRUE(WaitFor([&] { return Now() > resumed + 0.5; })) << resumed << Show(PageState());
  EXPECT_TRUE(NumberSoon("playbackRate", 0.95));
  EXPECT_TRUE(FlagSoon("mirrored", true));
  Press("0");
  ASSERT_TRUE(WaitFor([] { return Now() >= 0 && Now() < 3; })) << Show(PageState());

  // Frame by frame while paused: the page does not tell the frame rate,
  // so a step is 1/30 s, measured from where the paused video came to rest.
  RunInPage("document.querySelector('video').pause()");
  ASSERT_TRUE(FlagSoon("paused", true));
  const std::optional<double> rest = RestingPlace();
  ASSERT_TRUE(rest) << Show(PageState());
  const double mark = *rest;
  Press("period");
  ASSERT_TRUE(WaitFor([&] { return std::abs(Now() - (mark + 1.0 / 30)) < 0.005; }))
      << mark << " " << Show(PageState());
  Press("period");
  ASSERT_TRUE(WaitFor([&] { return std::abs(Now() - (mark + 2.0 / 30)) < 0.005; }))
      << mark << " " << Show(PageState());
  Press("comma");
  Press("comma");
  EXPECT_TRUE(WaitFor([&] { return std::abs(Now() - mark) < 0.005; }))
      << mark << " " << Show(PageState());
}

// Two lessons played in turn, each left mid-play while its page still
// reports: each picks up at its own place every time, also after a
// restart, never at the place of the lesson just left.
TEST_P(PracticeTest, EachLessonPicksUpAtItsOwnPlace) {
  // Far apart in their videos (forty and twenty seconds).
  struct Place {
    int row;
    double at;
  };
  Place places[] = {{kLongTake, 24}, {kQuietTake, 7}};
  // (Told so: a video begun at 0 would also reach the place in time.)
  const auto pickedUp = [&](const Place& place) {
    return Soon([&](const json::Value& s) {
      const json::Value* note = s.Member("note");
      const double now = Number(s, "currentTime").value_or(-1);
      return note != nullptr && note->String() != nullptr &&
             note->String()->rfind("Continuing from ", 0) == 0 && now >= place.at - 2 &&
             now <= place.at + 4;
    });
  };
  {
    ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
    windows.ShowMain();
    for (Place& place : places) ASSERT_TRUE(PlayingFrom(place.row, place.at, place.at + 0.5));
    for (int round = 0; round < 3; ++round) {
      for (Place& place : places) {
        SCOPED_TRACE("round " + std::to_string(round) + ", row " + std::to_string(place.row));
        // The lesson left goes on playing until the next page is there.
        ASSERT_TRUE(Choose(place.row));
        EXPECT_TRUE(pickedUp(place)) << Show(PageState());
        RunInPage("document.querySelector('video').play()");
        ASSERT_TRUE(FlagSoon("paused", false));
        place.at = Now();
      }
    }
    frmMain->SaveProgress();
  }
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  for (const Place& place : {places[1], places[0]}) {
    SCOPED_TRACE("after the restart, row " + std::to_string(place.row));
    ASSERT_TRUE(Choose(place.row));
    EXPECT_TRUE(pickedUp(place)) << Show(PageState());
  }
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

  // Looking until three passes are made (a pass is about 1.6 s; the
  // engine's player may stand after a seek on a busy machine, until the
  // script nudges it on): never outside the marks, each pass 5 points
  // faster.
  int passes = 0;
  double before = Now();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (passes < 3 && std::chrono::steady_clock::now() < until) {
    Settle(100);
    const double at = Now();
    ASSERT_GE(at, start - 0.25) << Show(PageState());
    ASSERT_LE(at, end + 0.25) << Show(PageState());
    if (at < before - 0.5) ++passes;
    before = at;
  }
  EXPECT_GE(passes, 2) << Show(PageState());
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
  // (IE 11 knows it as msRequestFullscreen.)
  RunInPage(
      "(function (v) { (v.webkitRequestFullscreen || v.msRequestFullscreen).call(v); }"
      "(document.querySelector('video')))");
  ASSERT_TRUE(FlagSoon("fullScreen", true));
  ASSERT_TRUE(WaitFor([] { return frmMain->IsFullScreen() && !frmMain->Panel1->IsShown(); }));
  // The video fills the page view, which fills the screen.
  EXPECT_TRUE(Soon([](const json::Value& s) {
    const wxSize view = frmMain->WbBrwsrVideo->Window()->GetClientSize();
    const json::Value* video = s.Member("videoRect");
    const double zoom = PageZoom(s);
    return view.x > Scaled(layout::kWbBrwsrVideo).width * 2 && video != nullptr &&
           std::abs(*Number(*video, "width") * zoom - view.x) < 20 &&
           std::abs(*Number(*video, "height") * zoom - view.y) < 20;
  }));
  Press("h");
  EXPECT_TRUE(FlagSoon("controls", false));
  EXPECT_TRUE(FlagSoon("bar", true));
  EXPECT_TRUE(Soon([](const json::Value& s) {
    return Text(*s.Member("transform")) == "matrix(-1, 0, 0, 1, 0, 0)";
  }));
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

// Esc ends the full screen also where the focus rests on the page view's
// own box (around the page, not in it), where neither the page's script
// nor a control of the window hears a key.
TEST_P(PracticeTest, EscEndsTheFullScreenWhereverTheFocusRests) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(kLongTake));
  Press("f");
  ASSERT_TRUE(WaitFor([] { return frmMain->IsFullScreen(); }));
  ASSERT_TRUE(FlagSoon("fullScreen", true));
  auto* box = dynamic_cast<wxPanel*>(frmMain->WbBrwsrVideo->Window());
  ASSERT_NE(box, nullptr);
  box->SetFocusIgnoringChildren();
  ASSERT_TRUE(WaitFor([box] { return wxWindow::FindFocus() == box; }));
  Press("Escape");
  EXPECT_TRUE(WaitFor([] { return !frmMain->IsFullScreen() && frmMain->Panel1->IsShown(); }));
  EXPECT_TRUE(FlagSoon("fullScreen", false));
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

// Sections: two saved, and each digit loops its own; the student's sections
// are there again after a restart, and one removed leaves the other as it
// was.
// A video whose file is missing says so, naming it, and blames no decoder;
// one named in another letter case than the disk has it plays, as it
// would on Windows.
TEST_P(PracticeTest, AMissingVideoIsNamedAndOneInAnotherLetterCasePlays) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ClickRow(kMissing);
  EXPECT_TRUE(Soon([](const json::Value& s) {
    const json::Value* note = s.Member("note");
    return note != nullptr && Text(*note) ==
                                  "This video cannot play: its file is not in the course "
                                  "(data/lost take.mp4)";
  }));
  ASSERT_TRUE(Choose(kOtherCase));
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "readyState").value_or(0) >= 2; }))
      << "the take loads";
  RunInPage("document.querySelector('video').play()");
  EXPECT_TRUE(Soon([](const json::Value& s) { return Number(s, "currentTime").value_or(0) > 0.5; }))
      << "the take plays";
  EXPECT_EQ(Text(*PageState().Member("note")), "") << "and nothing over it says it cannot";
  // It goes on from its place after a seek, as any video does, and picks
  // up there when it is chosen again.
  RunInPage("document.querySelector('video').currentTime = 20");
  EXPECT_TRUE(WaitFor([] { return Now() >= 20.5; })) << Show(PageState());
  ASSERT_TRUE(Choose(kLongTake));
  ASSERT_TRUE(Choose(kOtherCase));
  EXPECT_TRUE(WaitFor([] { return Now() >= 19 && Now() <= 26; })) << Show(PageState());
}

TEST_P(PracticeTest, SectionsAreSavedDrilledAndKeptForTheNextDay) {
  const auto markLoop = [](double from, double to) {
    RunInPage("document.querySelector('video').currentTime = " + std::to_string(from));
    EXPECT_TRUE(WaitFor([&] { return Now() >= from && Now() < from + 1; })) << from;
    Press("l");
    EXPECT_TRUE(WaitFor([&] { return Now() >= to; })) << to;
    Press("l");
    ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopEnd").has_value(); }));
  };
  const auto sectionsSoon = [](std::size_t count) {
    return Soon([count](const json::Value& s) {
      const json::Array* sections = s.Member("sections")->Items();
      return sections != nullptr && sections->size() == count;
    });
  };
  const auto inside = [](int number) {
    return Soon([number](const json::Value& s) {
      const json::Array& sections = *s.Member("sections")->Items();
      for (const json::Value& section : sections) {
        if (Number(section, "number") != number) continue;
        const double at = Number(s, "currentTime").value_or(-1);
        return Number(s, "loopStart") == Number(section, "start") &&
               at >= *Number(section, "start") - 0.3 && at <= *Number(section, "end") + 0.3;
      }
      return false;
    });
  };
  {
    ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
    windows.ShowMain();
    ASSERT_TRUE(Playing(kLongTake));
    Press("s");
    // The note as the student reads it, its key written from the key table.
    EXPECT_TRUE(Soon(
        [](const json::Value& s) { return Text(*s.Member("note")) == "Set a loop with l first"; }));
    markLoop(4, 5.5);
    Press("s");
    ASSERT_TRUE(sectionsSoon(1));
    Press("l");  // no loop
    ASSERT_TRUE(Soon([](const json::Value& s) { return s.Member("loopStart")->IsNull(); }));
    Press("3");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      return Text(*s.Member("note")) == "There is no section 3: save a loop with s";
    })) << "the number and the key filled in";
    markLoop(20, 21.5);
    Press("s");
    ASSERT_TRUE(sectionsSoon(2));
    Press("1");
    EXPECT_TRUE(inside(1));
    Settle(2000);
    EXPECT_TRUE(inside(1)) << "still inside, a pass later";
    Press("2");
    EXPECT_TRUE(inside(2));
    // The marks on the bar, each named with its times. (Where the keys
    // came: a busy machine may have brought them seconds late.)
    std::string expected;
    EXPECT_TRUE(Soon([&](const json::Value& s) {
      const json::Array* marks = s.Member("marks")->Items();
      const json::Array* saved = s.Member("sections")->Items();
      if (marks == nullptr || marks->empty() || saved == nullptr) return false;
      for (const json::Value& section : *saved) {
        if (Number(section, "number") != 2.0) continue;
        expected = "Section 2: " + practice::Clock(Number(section, "start").value_or(-1)) + " to " +
                   practice::Clock(Number(section, "end").value_or(-1));
      }
      for (const json::Value& mark : *marks) {
        if (Number(mark, "number") == 2.0) {
          return Text(*mark.Member("label")) == expected && mark.Member("looping")->Bool() == true;
        }
      }
      return false;
    })) << expected;
    frmMain->SaveProgress();  // as the program does on its way out
  }
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  ASSERT_TRUE(sectionsSoon(2)) << "both, the next day";
  Press("1");
  EXPECT_TRUE(inside(1));
  Press("Delete");
  ASSERT_TRUE(sectionsSoon(1));
  EXPECT_TRUE(Soon([](const json::Value& s) {
    const json::Value& left = (*s.Member("sections")->Items())[0];
    return Number(left, "number") == 2.0 && Number(left, "start") >= 20.0;
  })) << "the other keeps its number";
  Press("2");
  EXPECT_TRUE(inside(2));
  Press("2");
  EXPECT_TRUE(Soon([](const json::Value& s) { return s.Member("loopStart")->IsNull(); }))
      << "its number again ends the loop";
  EXPECT_TRUE(FlagSoon("paused", false)) << "and the video plays on";
}

// The publisher's chapters, read by the program from the file the video's
// track names: a mark for each on the bar's position, named with its title
// and times; the chapter the video is in; Ctrl+Left and Ctrl+Right to their
// starts; s with no loop saves the chapter as a section under its title; a
// click on a mark plays from there. A title of markup is its characters.
TEST_P(PracticeTest, ChaptersAreMarkedGoneToAndSavedAsSections) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kChaptered, 12, 12.5));
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", true));
  const std::vector<std::string> labels = {
      "Chapter: Intro, 0:00 to 0:10", "Chapter: The barre F & C, 0:10 to 0:25",
      "Chapter: <img src=x onerror=window.hacked=1>, 0:25 to 0:40"};
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    const json::Array* marks = s.Member("chapterMarks")->Items();
    if (marks == nullptr || marks->size() != labels.size()) return false;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (Text(*(*marks)[i].Member("label")) != labels[i]) return false;
    }
    return true;
  }));
  // The chapter the video is in, where the bar has room for it.
  Press("f");
  EXPECT_TRUE(Soon([](const json::Value& s) {
    return Flag(s, "fullScreen") && Text(*s.Member("chapter")) == "Chapter: The barre F & C";
  }));
  Press("f");
  ASSERT_TRUE(FlagSoon("fullScreen", false));
  const auto at = [](double seconds) {
    return RestingPlace().has_value() && std::abs(Now() - seconds) < 0.1;
  };
  Press("ctrl+Right");
  EXPECT_TRUE(WaitFor([&] { return at(25); })) << "the next chapter's start";
  Press("ctrl+Left");
  EXPECT_TRUE(WaitFor([&] { return at(10); })) << "at a chapter's start: the one before";
  Press("ctrl+Left");
  EXPECT_TRUE(WaitFor([&] { return at(0); }));
  Press("ctrl+Right");
  EXPECT_TRUE(WaitFor([&] { return at(10); }));
  EXPECT_TRUE(FlagSoon("paused", true)) << "a paused video stays paused";

  Press("s");
  EXPECT_TRUE(Soon([](const json::Value& s) {
    const json::Array* marks = s.Member("marks")->Items();
    return marks != nullptr && marks->size() == 1 &&
           Text(*(*marks)[0].Member("label")) == "Section 1, The barre F & C: 0:10 to 0:25";
  })) << "the chapter saved as a section, named after it";

  // A click on the last chapter's mark plays from its start.
  const json::Value state = PageState();
  const json::Value& last = (*state.Member("chapterMarks")->Items())[2];
  const double ratio = PageZoom(state);
  const wxPoint page = frmMain->WbBrwsrVideo->Window()->GetScreenPosition();
  // (The pointer there brings the bar back, should it have gone meanwhile.)
  RunTool({"xdotool", "mousemove",
           std::to_string(page.x + static_cast<int>(*Number(last, "x") * ratio)),
           std::to_string(page.y + static_cast<int>(*Number(last, "y") * ratio))});
  ASSERT_TRUE(FlagSoon("bar", true));
  RunTool({"xdotool", "click", "1"});
  EXPECT_TRUE(WaitFor([&] { return at(25); })) << Show(PageState());
  EXPECT_EQ(RunInPage("String(window.hacked)"), "undefined") << "no markup of a title ran";
}

void Type(const std::string& text) { RunTool({"xdotool", "type", "--delay", "30", text}); }

const json::Value* NotesList(const json::Value& s) {
  const json::Value* list = s.Member("notesList");
  return list != nullptr && !list->IsNull() ? list : nullptr;
}

// Every name and tooltip of the bar, its marks, the note field, the notes
// list and the chart, in each state a student meets: none with a "{...}"
// left unfilled.
TEST_P(PracticeTest, EveryTextOfTheBarAndItsListsIsFilledIn) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kChaptered, 12, 12.5));
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", true));
  std::set<std::string> seen, cut;
  const auto take = [&](const json::Value& s) {
    // (And no button of the bar cut off by its edge, in any of them.)
    if (const json::Value* clipped = s.Member("barClipped"); clipped && clipped->Items()) {
      for (const json::Value& item : *clipped->Items()) cut.insert(Text(item));
    }
    for (const char* part : {"labels", "chapterMarks", "marks", "noteMarks"}) {
      const json::Value* value = s.Member(part);
      if (value == nullptr || value->Items() == nullptr) continue;
      for (const json::Value& item : *value->Items()) {
        if (item.String() != nullptr) seen.insert(*item.String());
        if (const json::Value* label = item.Member("label"); label && label->String()) {
          seen.insert(*label->String());
        }
      }
    }
    for (const char* part : {"note", "tempo", "chapter"}) {
      if (const json::Value* value = s.Member(part); value && value->String()) {
        seen.insert(*value->String());
      }
    }
    if (const json::Value* field = s.Member("noteField"); field && !field->IsNull()) {
      seen.insert(Text(*field->Member("label")));
    }
    if (const json::Value* chart = s.Member("chart"); chart && !chart->IsNull()) {
      seen.insert(Text(*chart->Member("summary")));
    }
  };
  const auto has = [&](const std::string& text) {
    return Soon([&](const json::Value& s) {
      take(s);
      return seen.contains(text);
    });
  };
  Press("bracketleft");
  EXPECT_TRUE(has("Loop: press l at its start, then at its end"));
  Press("l");
  EXPECT_TRUE(has("Loop from 0:12: press l at its end"));
  RunInPage("document.querySelector('video').currentTime = 14.5");
  ASSERT_TRUE(WaitFor([] { return std::abs(Now() - 14.5) < 0.1; }));
  Press("l");
  EXPECT_TRUE(has("Loop 0:12 to 0:14: press l to end it"));
  Press("s");
  EXPECT_TRUE(has("Section 1: 0:12 to 0:14"));
  Press("p");
  EXPECT_TRUE(has("Pause before each repeat: 1 s"));
  Press("z");
  EXPECT_TRUE(has("Zoom 1.5\u00d7: drag the picture to look around"));
  Press("Z");
  Press("c");
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    take(s);
    return Flag(*s.Member("countIn"), "on");
  }));
  Press("b");
  EXPECT_TRUE(has("Tap b on each beat, 2 to 8 times"));
  Press("n");
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    take(s);
    return !s.Member("noteField")->IsNull();
  }));
  Type("a note");
  Press("Return");
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    take(s);
    return s.Member("noteMarks")->Items() != nullptr && !s.Member("noteMarks")->Items()->empty();
  }));
  Press("N");
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    take(s);
    return NotesList(s) != nullptr;
  }));
  Press("Escape");
  Press("i");
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    take(s);
    return !s.Member("chart")->IsNull();
  }));
  EXPECT_GE(seen.size(), 15u);
  for (const std::string& text : seen) {
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
  }
  for (const std::string& item : cut) ADD_FAILURE() << "the bar cuts off its " << item;
}

// The student's own notes: n pauses the video and opens a field labelled
// with the time, in which no practice key fires; Enter keeps the note and
// plays on, Esc drops it. The notes show as marks on the bar's line and as
// a list (Shift+N): Up and Down, Enter plays from a note, Delete removes it.
// A note of markup is its characters. The notes are there the next day.
TEST_P(PracticeTest, NotesAreAddedListedPlayedFromDeletedAndKept) {
  {
    ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
    windows.ShowMain();
    ASSERT_TRUE(PlayingFrom(kLongTake, 20, 20.5));
    Press("n");
    ASSERT_TRUE(Soon([](const json::Value& s) {
      const json::Value* field = s.Member("noteField");
      return field != nullptr && !field->IsNull() &&
             Text(*field->Member("label")).rfind("Note at 0:2", 0) == 0 && Flag(s, "paused") &&
             field->Member("focused")->Bool() == true;
    })) << Show(PageState());
    const double at = Now();
    Type("kl thumb behind the neck");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      return Text(*s.Member("noteField")->Member("value")) == "kl thumb behind the neck";
    }));
    EXPECT_TRUE(PageState().Member("loopStart")->IsNull()) << "k and l went into the note";
    EXPECT_TRUE(Flag(PageState(), "paused"));
    Press("Return");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      const json::Array* notes = s.Member("notes")->Items();
      return notes != nullptr && notes->size() == 1 &&
             Text(*(*notes)[0].Member("text")) == "kl thumb behind the neck" &&
             s.Member("noteField")->IsNull() && !Flag(s, "paused");
    })) << "kept, and the video plays on";
    ASSERT_TRUE(WaitFor([&] { return Now() > at + 1; }));

    Press("n");
    ASSERT_TRUE(Soon([](const json::Value& s) { return !s.Member("noteField")->IsNull(); }));
    Type("<img src=x onerror=window.hacked=1>");
    Press("Return");
    ASSERT_TRUE(Soon([](const json::Value& s) { return s.Member("notes")->Items()->size() == 2; }));
    Press("n");
    ASSERT_TRUE(Soon([](const json::Value& s) { return !s.Member("noteField")->IsNull(); }));
    Type("dropped");
    Press("Escape");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      return s.Member("noteField")->IsNull() && !Flag(s, "paused");
    })) << "dropped, and the video plays on";
    EXPECT_EQ(PageState().Member("notes")->Items()->size(), 2u);

    // The marks on the bar's line, each named with its note.
    EXPECT_TRUE(Soon([](const json::Value& s) {
      const json::Array* marks = s.Member("noteMarks")->Items();
      return marks != nullptr && marks->size() == 2 &&
             Text(*(*marks)[0].Member("label")).rfind("Note at 0:2", 0) == 0 &&
             Text(*(*marks)[0].Member("label")).ends_with(": kl thumb behind the neck") &&
             Text(*(*marks)[1].Member("label")).ends_with(": <img src=x onerror=window.hacked=1>");
    }));

    Press("shift+n");
    ASSERT_TRUE(Soon([](const json::Value& s) {
      const json::Value* list = NotesList(s);
      return list != nullptr && list->Member("items")->Items()->size() == 2 &&
             Number(*list, "selected") == 0.0;
    }));
    Press("Down");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      const json::Value* list = NotesList(s);
      return list != nullptr && Number(*list, "selected") == 1.0 &&
             Text(*list->Member("shown")).ends_with("<img src=x onerror=window.hacked=1>");
    })) << "the note's very characters";
    Press("Up");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      const json::Value* list = NotesList(s);
      return list != nullptr && Number(*list, "selected") == 0.0;
    }));
    RunInPage("document.querySelector('video').currentTime = 35");
    Press("Return");
    EXPECT_TRUE(Soon([&](const json::Value& s) {
      const double now = Number(s, "currentTime").value_or(-1);
      return NotesList(s) == nullptr && now >= at - 0.5 && now < at + 4 && !Flag(s, "paused");
    })) << "played from the note's time "
        << at << " " << Show(PageState());

    Press("shift+n");
    ASSERT_TRUE(Soon([](const json::Value& s) { return NotesList(s) != nullptr; }));
    Press("Down");
    ASSERT_TRUE(
        Soon([](const json::Value& s) { return Number(*NotesList(s), "selected") == 1.0; }));
    Press("Delete");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      const json::Array* notes = s.Member("notes")->Items();
      const json::Value* list = NotesList(s);
      return notes->size() == 1 && list != nullptr && list->Member("items")->Items()->size() == 1;
    }));
    Press("Escape");
    EXPECT_TRUE(Soon([](const json::Value& s) { return NotesList(s) == nullptr; }));
    EXPECT_EQ(RunInPage("String(window.hacked)"), "undefined") << "no markup of a note ran";
    frmMain->SaveProgress();  // as the program does on its way out
  }
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(kLongTake));
  EXPECT_TRUE(Soon([](const json::Value& s) {
    const json::Array* notes = s.Member("notes")->Items();
    return notes != nullptr && notes->size() == 1 &&
           Text(*(*notes)[0].Member("text")) == "kl thumb behind the neck";
  })) << "kept, the next day";
}

// The practice log, as --log --json tells it: the time the video played,
// and a trainer run's passes with the speed of the last whole one.
::testing::AssertionResult LoggedTake(const std::function<bool(const json::Value&)>& holds) {
  std::string told;
  const bool came = WaitFor([&] {
    frmMain->SaveProgress();
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state == nullptr) return false;
    const store::Export log =
        store::ExportLog(std::string(state) + "/" + COURSEWARE_APP_ID, true, practice::Today());
    told = log.out + log.error;
    const std::optional<json::Value> read = json::Parse(log.out);
    const json::Array* lessons =
        read && read->Member("lessons") != nullptr ? read->Member("lessons")->Items() : nullptr;
    return lessons != nullptr && lessons->size() == 1 && holds((*lessons)[0]);
  });
  return came ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << told;
}

TEST_P(PracticeTest, PlayIsLoggedAsItsTimeAndATrainerRunAsItsTopSpeed) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([&] { return std::chrono::steady_clock::now() - started >= 20s; }, 60000));
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", true));
  const double played =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_TRUE(LoggedTake([&](const json::Value& lesson) {
    const double seconds = Number(lesson, "seconds").value_or(-1);
    return std::abs(seconds - played) <= 3;
  })) << "played "
      << played << " s";
  // The lesson's chart says as much, today's bar the tallest, in words too.
  Press("i");
  EXPECT_TRUE(Soon([&](const json::Value& st) {
    const json::Value* shown = st.Member("chart");
    if (shown == nullptr || shown->IsNull()) return false;
    const json::Array* bars = shown->Member("bars")->Items();
    return bars != nullptr && bars->size() == 28 && (*bars)[27].Number().value_or(0) > 0 &&
           std::abs(Number(*shown, "today").value_or(-1) - played) <= 3 &&
           Text(*shown->Member("summary")).find("; today: ") != std::string::npos;
  })) << Show(PageState());
  Press("i");
  EXPECT_TRUE(Soon([](const json::Value& st) { return st.Member("chart")->IsNull(); }))
      << "i closes it";

  // A loop of a second and a half from 2 s, the trainer from 80 %.
  RunInPage("document.querySelector('video').currentTime = 2");
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", false));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopStart").has_value(); }));
  const double start = *Number(PageState(), "loopStart");
  ASSERT_TRUE(WaitFor([&] { return Now() > start + 1.5; }));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopEnd").has_value(); }));
  for (int i = 0; i < 4; ++i) Press("bracketleft");
  Press("t");
  ASSERT_TRUE(FlagSoon("trainer", true));
  ASSERT_TRUE(Soon([](const json::Value& s) {
    return Number(s, "playbackRate").value_or(0) >= 0.899;
  })) << "two passes made";
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", true));
  const double rate = *Number(PageState(), "playbackRate");
  EXPECT_TRUE(LoggedTake([&](const json::Value& lesson) {
    const json::Array* spans = lesson.Member("spans")->Items();
    if (spans == nullptr || spans->size() != 1) return false;
    const json::Value& span = (*spans)[0];
    return std::abs(Number(span, "start").value_or(-1) - start) < 0.01 &&
           Number(span, "passes").value_or(0) >= 2 &&
           std::abs(Number(span, "topSpeed").value_or(0) - (rate * 100 - 5)) < 0.5;
  })) << "at "
      << rate;
  // The passage's top speed is a line of the chart; Esc closes it.
  Press("i");
  EXPECT_TRUE(Soon([](const json::Value& st) {
    const json::Value* shown = st.Member("chart");
    return shown != nullptr && !shown->IsNull() && Number(*shown, "lines") == 1.0 &&
           Text(*shown->Member("summary")).find("top speed of 0:0") != std::string::npos;
  })) << RunInPage("JSON.stringify(JSON.parse(window.__corvantaPractice.state()).chart)")
             .value_or("");
  Press("Escape");
  EXPECT_TRUE(Soon([](const json::Value& st) { return st.Member("chart")->IsNull(); }));

  // Ctrl+L: the course's practice page in the page view, the lesson among
  // it; choosing the lesson again brings its page back.
  Press("ctrl+l");
  std::string shown;
  EXPECT_TRUE(WaitFor([&] {
    shown = RunInPage("document.title + '|' + document.body.innerText").value_or("");
    return shown.starts_with("Your practice|") &&
           shown.find("The Long Take") != std::string::npos &&
           shown.find("\u00a0%") != std::string::npos;
  })) << shown;
  EXPECT_EQ(frmMain->SelectedRow(), -1);
  EXPECT_TRUE(Choose(kLongTake)) << "chosen from the practice page as ever";
}

// The plan for today: with sections saved, the line under the list says
// how many are due and opens the practice page, which lists them, the most
// overdue first, with their last top speeds and the speeds to aim at; a
// click on one chooses its lesson and loops the section from its start at
// that speed, with the trainer on as the student had it.
TEST_P(PracticeTest, ThePlanForTodayDrillsASectionAtItsSuggestedSpeed) {
  {
    const char* state = std::getenv("XDG_STATE_HOME");
    ASSERT_NE(state, nullptr);
    store::CourseStore store(std::string(state) + "/" + COURSEWARE_APP_ID,
                             platform::RealPath(COURSEWARE_PRACTICE_COURSE),
                             [](const std::string&) {});
    // The riff: 80 % two days ago (due yesterday); the solo never practised.
    store.Update("data/take.htm",
                 {.sections = {{.number = 1, .start = 12, .end = 15, .name = "Riff"},
                               {.number = 2, .start = 20, .end = 23, .name = {}}}});
    store.AddPass("data/take.htm", practice::Today() - 2, {12000, 15000}, 80);
    ASSERT_TRUE(store.Save());
  }
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  const auto line = [] {
    for (wxWindow* w : frmMain->Panel1->GetChildren()) {
      if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(w); link != nullptr && link->IsShown()) {
        return link;
      }
    }
    return static_cast<wxHyperlinkCtrl*>(nullptr);
  };
  ASSERT_TRUE(WaitFor(
      [&] { return line() != nullptr && line()->GetLabel() == "2 sections to practise today"; }));
  // Its place is the gap under the list, over no button.
  const wxRect shown = line()->GetRect();
  EXPECT_GE(shown.GetTop(), frmMain->LstVwLessons->GetRect().GetBottom());
  EXPECT_LE(shown.GetBottom(), frmMain->BBtnAbout->GetRect().GetTop());

  // The trainer on in a lesson, then the plan.
  ASSERT_TRUE(Playing(kLongTake));
  Press("t");
  ASSERT_TRUE(FlagSoon("trainer", true));
  wxHyperlinkEvent click(line(), line()->GetId(), line()->GetURL());
  line()->GetEventHandler()->ProcessEvent(click);
  std::string page;
  ASSERT_TRUE(WaitFor([&] {
    page = RunInPage("document.title + '|' + document.body.innerText").value_or("");
    return page.starts_with("Your practice|");
  })) << page;
  EXPECT_NE(page.find("Today"), std::string::npos) << page;
  EXPECT_NE(page.find("The Long Take\tRiff (0:12\u20130:15)\t80\u00a0%\t85\u00a0%"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("The Long Take\t0:20\u20130:23\t\u2013\t100\u00a0%"), std::string::npos)
      << page;
  EXPECT_LT(page.find("Riff"), page.find("0:20")) << "the most overdue first";

  RunInPage("document.querySelector('table.plan a').click()");
  EXPECT_TRUE(Soon([](const json::Value& s) {
    return std::abs(Number(s, "loopStart").value_or(-1) - 12) < 0.01 &&
           std::abs(Number(s, "loopEnd").value_or(-1) - 15) < 0.01 &&
           std::abs(Number(s, "playbackRate").value_or(0) - 0.85) < 0.001 && Flag(s, "trainer") &&
           !Flag(s, "paused");
  })) << Show(PageState());
  EXPECT_EQ(frmMain->SelectedRow(), kLongTake);
  EXPECT_TRUE(Soon([](const json::Value& s) {
    const double now = Number(s, "currentTime").value_or(-1);
    return now >= 12 && now <= 15.5;
  })) << "from the section's start: "
      << Show(PageState());
  // Such a link on a lesson's own page leads nowhere.
  const std::string before = frmMain->WbBrwsrVideo->CurrentUrl();
  RunInPage(
      "var a = document.createElement('a'); a.href = 'courseware-drill:1'; "
      "document.body.appendChild(a); a.click()");
  EXPECT_TRUE(Soon([](const json::Value& s) {
    return std::abs(Number(s, "loopStart").value_or(-1) - 12) < 0.01;
  }));
  EXPECT_EQ(frmMain->WbBrwsrVideo->CurrentUrl(), before);
}

// A keys file of a two-pedal set-up: PageDown's tap plays or pauses, its
// hold goes to the next chapter (and plays or pauses nothing), k is the
// page's again; in the page and with the focus in the lesson list alike.
// PageUp, which the file does not take, still scrolls the page.
TEST_P(PracticeTest, AKeysFileBindsAPedalsTapAndItsHold) {
  Application().SetBindings(
      practice::ReadBindings("PageDown playPause\nhold:PageDown nextChapter\nk ignore\n"));
  struct Unbind {
    ~Unbind() { Application().SetBindings({}); }
  } unbind;
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kChaptered, 2, 2.5));
  const auto tap = [] { RunTool({"xdotool", "key", "--clearmodifiers", "Next"}); };
  const auto hold = [] {
    RunTool({"xdotool", "keydown", "Next"});
    // Until the chapter's start is reached: the hold took.
    const bool moved = WaitFor([] { return Now() >= 10; });
    RunTool({"xdotool", "keyup", "Next"});
    return moved;
  };
  for (const bool inPage : {true, false}) {
    SCOPED_TRACE(inPage ? "the focus in the page" : "the focus in the list");
    RunInPage("document.querySelector('video').currentTime = 2");
    ASSERT_TRUE(WaitFor([] { return Now() >= 2 && Now() < 9; }));
    if (inPage) {
      RunInPage("document.querySelector('video').focus()");
      frmMain->WbBrwsrVideo->Window()->SetFocus();
    } else {
      frmMain->LstVwLessons->SetFocus();
      ASSERT_TRUE(WaitFor([] { return frmMain->LstVwLessons->HasFocus(); }));
    }
    RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
    const bool wasPaused = Flag(PageState(), "paused");
    tap();
    ASSERT_TRUE(FlagSoon("paused", !wasPaused)) << "the tap";
    tap();
    ASSERT_TRUE(FlagSoon("paused", wasPaused)) << "again";
    EXPECT_TRUE(hold()) << Show(PageState());
    Settle(800);  // time for a tap that should not come
    EXPECT_EQ(Flag(PageState(), "paused"), wasPaused) << "a hold is no tap";
    EXPECT_LT(Now(), 25) << "one chapter on, not two: " << Show(PageState());
    EXPECT_EQ(frmMain->SelectedRow(), kChaptered) << "the list's own PageDown never came";
    // k is the page's again: the video plays on.
    Press("k");
    Settle(500);
    EXPECT_EQ(Flag(PageState(), "paused"), wasPaused) << "k given back";
  }
  // PageUp is the page's own still: it scrolls a page taller than the view.
  RunInPage("document.body.style.height = '4000px'; window.scrollTo(0, 2000)");
  RunInPage("document.querySelector('video').blur(); document.body.focus()");
  frmMain->WbBrwsrVideo->Window()->SetFocus();
  ASSERT_TRUE(WaitFor([] { return RunInPage("String(window.scrollY)") == "2000"; }));
  RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
  RunTool({"xdotool", "key", "--clearmodifiers", "Prior"});
  EXPECT_TRUE(WaitFor([] {
    const std::optional<std::string> y = RunInPage("String(window.scrollY)");
    return y && std::stod(*y) < 2000;
  })) << RunInPage("String(window.scrollY)").value_or("");
  // The key list names the file's keys before the table's.
  Press("F1");
  ASSERT_TRUE(WaitFor([] { return KeyList() != nullptr; }));
  EXPECT_EQ(KeyListText(KeyList()).find(
                "Your keys (keys.conf):\n  PageDown       playPause        play or pause\n"),
            0u)
      << KeyListText(KeyList());
  PressIn(KeyList(), "Escape");
}

// Search across the course (Ctrl+F): the field above the list (the
// toolkit's search control, its grey text saying what it searches), the
// list filtered as the student types, by a lesson's title, a word only its
// page holds (accent-blind), a chapter, a note of the student's and its
// workbook page; the line under the list says where the chosen lesson (or
// else the first) matched; Enter chooses, and a chapter plays from its
// start; Ctrl+F again selects what was typed, so typing searches anew; the
// clear button empties the field; Esc shows every lesson again with the
// chosen one still chosen.
TEST_P(PracticeTest, SearchFindsLessonsByTitlePageChapterAndNoteAndEscShowsThemAll) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  EXPECT_EQ(frmMain->Search(), nullptr) << "nothing of search before it is used";
  const wxRect listBefore = frmMain->LstVwLessons->GetRect();
  // A note of the student's to find.
  ASSERT_TRUE(PlayingFrom(kLongTake, 20, 20.5));
  Press("n");
  ASSERT_TRUE(Soon([](const json::Value& s) {
    const json::Value* field = s.Member("noteField");
    return field != nullptr && !field->IsNull() && field->Member("focused")->Bool() == true;
  }));
  Type("thumb behind the neck");
  Press("Return");
  ASSERT_TRUE(Soon([](const json::Value& s) {
    const json::Array* notes = s.Member("notes")->Items();
    return notes != nullptr && notes->size() == 1;
  }));

  // Ctrl+F from the page: the field, with the keyboard in it.
  Press("ctrl+f");
  ASSERT_TRUE(WaitFor([] { return frmMain->Searching() && frmMain->Search()->HasFocus(); }));
  wxSearchCtrl* const search = frmMain->Search()->Field();
  EXPECT_EQ(search->GetDescriptiveText().utf8_string(), kSearchFieldName);
  EXPECT_TRUE(ClearButtonOf(search).IsEmpty()) << "no clear button while the field is empty";
  const wxRect field = search->GetRect();
  const wxRect list = frmMain->LstVwLessons->GetRect();
  const wxRect status = frmMain->Search()->Status()->GetRect();
  EXPECT_LE(field.GetBottom(), list.GetTop()) << "the field stands above the list";
  EXPECT_LE(list.GetBottom(), status.GetTop());
  EXPECT_LE(status.GetBottom(), frmMain->BBtnAbout->GetRect().GetTop());
  EXPECT_NEAR(list.GetBottom(), listBefore.GetBottom(), 1) << "the list gives up only its top";

  const auto shown = [] {
    std::vector<std::size_t> lessons;
    const auto& model = *static_cast<forms::LessonListModel*>(frmMain->LstVwLessons->GetModel());
    for (unsigned row = 0; row < model.GetCount(); ++row) lessons.push_back(*model.LessonAt(row));
    return lessons;
  };
  const auto found = [&](const std::string& query, std::vector<std::size_t> lessons,
                         const std::string& where) {
    Press("ctrl+a");
    Type(query);
    std::string described;
    const bool came = WaitFor([&] {
      if (frmMain->Search()->Query() != query || shown() != lessons) return false;
      described.clear();
      if (!lessons.empty()) {
        const std::optional<search::Match> match = frmMain->Search()->Where(lessons[0]);
        described = match ? search::WhereText(*match) : "";
      }
      return described.rfind(where, 0) == 0;
    });
    return came ? ::testing::AssertionSuccess()
                : ::testing::AssertionFailure()
                      << query << ": " << shown().size() << " shown, " << described;
  };
  EXPECT_TRUE(found("fields", {kFields}, "Found in the title"));
  EXPECT_TRUE(found("pentatonic", {kReadingTab}, "Found on the page: "));
  EXPECT_TRUE(found("etude", {kReadingTab}, "Found on the page: ")) << "\u00c9tude, accent-blind";
  EXPECT_TRUE(found("thumb neck", {kLongTake}, "Found in your note at 0:2"));
  EXPECT_TRUE(found("violin", {}, ""));
  EXPECT_EQ(frmMain->Search()->Status()->GetLabelText().utf8_string(), search::FoundText(0));
  EXPECT_TRUE(
      found("barre", {kChaptered}, "Found in the chapter \u201cThe barre F & C\u201d at 0:10"));
  // The chosen lesson is not among those found: the line tells the first's.
  EXPECT_TRUE(WaitFor([] {
    return frmMain->Search()->Status()->GetLabelText().utf8_string() ==
           search::FoundText(1) + "\nFound in the chapter \u201cThe barre F & C\u201d at 0:10";
  })) << frmMain->Search()->Status()->GetLabelText().utf8_string();
  EXPECT_EQ(frmMain->SelectedRow(), kLongTake) << "the chosen lesson is chosen still, out of sight";

  // Enter chooses the lesson, and its video plays from the chapter's start.
  Press("Return");
  const std::string page =
      FileUrlFromPath(frmMain->Lessons().at(static_cast<std::size_t>(kChaptered)).videoPage);
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    const json::Value* at = s.Member("page");
    const double now = Number(s, "currentTime").value_or(-1);
    return at != nullptr && at->String() != nullptr && SamePage(*at->String(), page) &&
           Flag(s, "restored") && now >= 9.9 && now < 16 && !Flag(s, "paused");
  })) << "played from the chapter "
      << Show(PageState());
  EXPECT_EQ(frmMain->SelectedRow(), kChaptered);
  // The line shows the chapter's "&" as written (a label would take it for
  // an access key and show none).
  EXPECT_EQ(frmMain->Search()->Status()->GetLabelText().utf8_string(),
            search::FoundText(1) + "\nFound in the chapter \u201cThe barre F & C\u201d at 0:10")
      << "under the count, where the chosen lesson matched";

  // Ctrl+F from the list: the field again, what was typed selected.
  ASSERT_TRUE(WaitFor([] {
    for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
      if (w == frmMain->LstVwLessons) return true;
    }
    return false;
  }));
  Press("ctrl+f");
  ASSERT_TRUE(WaitFor([&] {
    long from = -1, to = -1;
    search->GetSelection(&from, &to);
    return frmMain->Search()->HasFocus() && from == 0 && to == 5;
  })) << "\"barre\" selected";
  // Typed over: a word only the lesson's workbook page has.
  Type("capo");
  EXPECT_TRUE(WaitFor([&] {
    return frmMain->Search()->Query() == "capo" && shown() == std::vector<std::size_t>{kChaptered};
  })) << frmMain->Search()->Query();
  const std::string inWorkbook =
      "Found in the workbook: \u201cA Take In Chapters Keep the capo on the second fret through "
      "every chapter.\u201d";
  EXPECT_TRUE(WaitFor([&] {
    return frmMain->Search()->Status()->GetLabelText().utf8_string() ==
           search::FoundText(1) + "\n" + inWorkbook;
  })) << frmMain->Search()->Status()->GetLabelText().utf8_string();

  // The clear button: every lesson again, the keyboard still in the field.
  wxRect clear;
  ASSERT_TRUE(WaitFor([&] { return !(clear = ClearButtonOf(search)).IsEmpty(); }));
  RunTool({"xdotool", "mousemove", std::to_string(clear.x + clear.width / 2),
           std::to_string(clear.y + clear.height / 2), "click", "1"});
  EXPECT_TRUE(WaitFor([&] {
    return frmMain->Search()->Query().empty() && shown().size() == frmMain->Lessons().size() &&
           frmMain->Searching() && frmMain->Search()->HasFocus();
  })) << frmMain->Search()->Query();
  EXPECT_EQ(frmMain->SelectedRow(), kChaptered);

  // Esc in the list: every lesson again, the chosen one chosen and the
  // list where it was.
  frmMain->LstVwLessons->SetFocus();
  Press("Escape");
  EXPECT_TRUE(WaitFor(
      [&] { return !frmMain->Searching() && shown().size() == frmMain->Lessons().size(); }));
  EXPECT_EQ(frmMain->SelectedRow(), kChaptered);
  EXPECT_FALSE(frmMain->Search()->Field()->IsShown());
  EXPECT_EQ(frmMain->LstVwLessons->GetRect(), listBefore);
  EXPECT_FALSE(Flag(PageState(), "paused")) << "Esc was the search's, not the page's";
}

// A pause before each repeat: at each pass the video stands at the loop's
// start for the pause, counting down, then plays.
TEST_P(PracticeTest, ABreathBetweenPasses) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopStart").has_value(); }));
  const double start = *Number(PageState(), "loopStart");
  ASSERT_TRUE(WaitFor([&] { return Now() > start + 1.0; }));
  Press("l");
  Press("p");
  Press("p");
  ASSERT_TRUE(NumberSoon("pause", 2));
  Press("t");  // the trainer steps as a pass ends, not during the pause
  ASSERT_TRUE(FlagSoon("trainer", true));
  for (int i = 0; i < 5; ++i) Press("bracketleft");
  ASSERT_TRUE(NumberSoon("playbackRate", 0.75));
  // How long each stand lasts is timed in the page, by its own clock: a
  // question from here may take a good part of a second on a busy machine.
  RunInPage(
      "window.__stands = []; window.__standSince = null;"
      " window.__standWatch = setInterval(function () {"
      "  var counting = JSON.parse(window.__corvantaPractice.state()).countdown !== '';"
      "  var at = performance.now();"
      "  if (counting && window.__standSince === null) { window.__standSince = at; }"
      "  if (!counting && window.__standSince !== null) {"
      "   window.__stands.push((at - window.__standSince) / 1000); window.__standSince = null; }"
      " }, 20)");
  // Looking every 100 ms, for two stands (or twenty seconds): each stands
  // at the loop's start with the countdown, about two seconds.
  int stands = 0;
  bool standing = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (stands < 2 && std::chrono::steady_clock::now() < until) {
    Settle(100);
    const json::Value s = PageState();
    if (s.Member("countdown") == nullptr) continue;
    if (!Text(*s.Member("countdown")).empty()) {
      EXPECT_TRUE(Flag(s, "paused")) << Show(s);
      EXPECT_NEAR(Number(s, "currentTime").value_or(-1), start, 0.3) << Show(s);
      standing = true;
    } else if (standing) {
      standing = false;
      ++stands;
      EXPECT_TRUE(FlagSoon("paused", false)) << "plays after the pause";
    }
  }
  ASSERT_GE(stands, 2);
  // (The page's watch, a timer of its own, may come to a stand's end after
  // this test has seen it.)
  json::Value timed;
  EXPECT_TRUE(WaitFor([&] {
    timed = json::Parse(RunInPage("JSON.stringify(window.__stands)").value_or("[]"))
                .value_or(json::Value{});
    return timed.Items() != nullptr && timed.Items()->size() >= 2;
  }));
  ASSERT_NE(timed.Items(), nullptr);
  ASSERT_GE(timed.Items()->size(), 2u) << "the page timed its stands";
  for (const json::Value& stand : *timed.Items()) {
    EXPECT_GT(stand.Number().value_or(0), 1.8);
    EXPECT_LT(stand.Number().value_or(99), 3.0);
  }
  EXPECT_GE(Number(PageState(), "playbackRate").value_or(0), 0.75 + 0.05 * stands - 0.001)
      << "the trainer stepped at each pass";
}

// The count-in's clicks and the video's coming in, timed in the page by
// its own clock: each click where it sounds (the moment Web Audio set it
// to, on an audio clock seen to run; on the Windows path, the moment the
// script plays its <audio>: WebKitGTK keeps back the sound of an <audio>
// no gesture started, which Internet Explorer does not), the video where
// its time began to run again. Each bar's clicks and the video's start, in
// order.
constexpr char kCountInWatch[] = R"(
(function () {
  var ci = window.__countIn = {plays: [], clicks: [], clock: []};
  function runFrom(element, record, from) {
    var watch = setInterval(function () {
      var t = element.currentTime;
      if (t > from + 0.01) {
        // (Never before the play: a player that reports a seek's place
        // late would seem to have started earlier.)
        record.started = Math.max(record.called, performance.now() -
                                  (t - from) / (element.playbackRate || 1) * 1000);
        clearInterval(watch);
      } else if (performance.now() - record.called > 5000) {
        clearInterval(watch);
      }
    }, 2);
  }
  var play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    var video = this.tagName === 'VIDEO';
    var record = {called: performance.now(), started: null,
                  accent: /click-accent/.test(String(this.currentSrc || this.src))};
    if (video) {
      ci.plays.push(record);
      runFrom(this, record, this.currentTime);
    } else {
      record.started = record.called;
      ci.clicks.push(record);
      (ci.elements = ci.elements || []).push(this);
    }
    return play.apply(this, arguments);
  };
  if (window.AudioBufferSourceNode) {
    var buffers = [];
    var start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when) {
      var context = this.context;
      if (buffers.indexOf(this.buffer) < 0) { buffers.push(this.buffer); }
      ci.clicks.push({called: performance.now(),
                      started: performance.now() + ((when || 0) - context.currentTime) * 1000,
                      buffer: buffers.indexOf(this.buffer)});
      if (!ci.context) {
        ci.context = true;
        ci.state = context.state;
        setInterval(function () {
          ci.clock.push([performance.now(), context.currentTime * 1000]);
        }, 250);
      }
      return start.apply(this, arguments);
    };
  }
}());
)";

// Turns the count-in on, as its key does.
::testing::AssertionResult CountInTurnedOn() {
  Press("c");
  return Soon([](const json::Value& s) {
    const json::Value* countIn = s.Member("countIn");
    return countIn != nullptr && Flag(*countIn, "on");
  });
}

// The count-in's tempo as the page has it (0 while it has none).
int CountInTempo(const json::Value& state) {
  const json::Value* countIn = state.Member("countIn");
  return static_cast<int>(countIn != nullptr ? Number(*countIn, "tempo").value_or(0) : 0);
}

// The numbers in the page's array `window.<name>` (none where it has none).
std::vector<double> PageNumbers(const std::string& name) {
  const json::Value v = json::Parse(RunInPage("JSON.stringify(window." + name + ")").value_or("[]"))
                            .value_or(json::Value{});
  std::vector<double> numbers;
  if (v.Items() != nullptr) {
    for (const json::Value& n : *v.Items()) numbers.push_back(n.Number().value_or(0));
  }
  return numbers;
}

// A tapped tempo is the taps' own: each tap is timed as its key comes, not
// once the bar it shows has been laid out, which a busy page may take long
// over (here the last tap's, as a page of many boxes changed before it).
TEST_P(PracticeTest, ATapIsTimedAsItsKeyComes) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  ASSERT_TRUE(CountInTurnedOn());
  RunInPage(
      "var heavy = document.createElement('div');"
      " heavy.style.cssText = 'position: absolute; left: 0; top: 0; width: 300px;"
      " height: 10px; overflow: hidden; opacity: 0.01';"
      " for (var i = 0; i < 25000; i++) {"
      "   var box = document.createElement('div'); box.textContent = 'a box of words ' + i;"
      "   heavy.appendChild(box); }"
      " document.body.appendChild(heavy); heavy.offsetWidth;"
      " var p = window.__corvantaPractice; window.__taps = []; window.__took = [];"
      " [0, 500, 1000, 1500].forEach(function (t, n) { setTimeout(function () {"
      "   if (n === 3) { heavy.style.width = '301px'; }"
      "   var at = performance.now(); window.__taps.push(at); p.key('b', p.load);"
      "   window.__took.push(performance.now() - at); }, t); })");
  std::vector<double> taps, took;
  ASSERT_TRUE(WaitFor([&] {
    taps = PageNumbers("__taps");
    took = PageNumbers("__took");
    return taps.size() == 4 && took.size() == 4;
  }));
  // What the test is about: the last key took the page long.
  ASSERT_GE(took[3], 40) << "the last tap's key was handled in " << took[3] << " ms";
  const double tapped = 60000.0 / ((taps[3] - taps[0]) / 3);
  int tempo = 0;
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    tempo = CountInTempo(s);
    return std::abs(tempo - tapped) <= 1;
  })) << "tapped "
      << tapped << ", the page's tempo " << tempo << " (the last key took " << took[3] << " ms)";
}

TEST_P(PracticeTest, TheCountInClicksOnTheBeatAndTheVideoComesInOnTheNext) {
  // A sound card, as a student has: without one WebKitGTK's Web Audio clock
  // stands still (the test desktop's plays into nothing).
  const char* sound = std::getenv("COURSEWARE_SOUND_SERVER");
  ASSERT_NE(sound, nullptr) << "no sound server: run the tests in scripts/with-desktop.sh";
  ::setenv("PULSE_SERVER", sound, 1);
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  RunInPage(kCountInWatch);
  ASSERT_TRUE(CountInTurnedOn());
  // Four taps about half a second apart, each timed by the page's clock:
  // the tempo is theirs (a timer of the page's may come late on a busy
  // machine), about 120 at full speed.
  RunInPage(
      "var p = window.__corvantaPractice; window.__taps = [];"
      " [0, 500, 1000, 1500].forEach(function (t) { setTimeout(function () {"
      " window.__taps.push(performance.now()); p.key('b', p.load); }, t); })");
  std::vector<double> taps;
  ASSERT_TRUE(WaitFor([&] { return (taps = PageNumbers("__taps")).size() == 4; }));
  const double tapped = 60000.0 / ((taps[3] - taps[0]) / 3);
  int tempo = 0;
  std::string line;
  ASSERT_TRUE(Soon([&](const json::Value& s) {
    tempo = CountInTempo(s);
    line = s.Member("tempo") != nullptr ? Text(*s.Member("tempo")) : "(none)";
    return std::abs(tempo - tapped) <= 1 && line == "Tempo " + std::to_string(tempo);
  })) << "the bar names the tapped tempo, "
      << tapped << " (taps at " << taps[0] << ", " << taps[1] << ", " << taps[2] << ", " << taps[3]
      << "); the page's count-in tempo was " << tempo << " and its line \"" << line << "\"";
  EXPECT_NEAR(tempo, 120, 15);
  for (int i = 0; i < 4; ++i) Press("bracketleft");
  ASSERT_TRUE(NumberSoon("playbackRate", 0.8));
  // (The tempo as the page has it now, every tap taken.)
  tempo = CountInTempo(PageState());
  const double beat = 60.0 / (tempo * 0.8);
  // (For bench/count_in_heard.py, which hears this test's bars.)
  std::cout << "count-in beat: " << beat * 1000 << " ms, 4 beats" << std::endl;
  // (WebKitGTK's player changes the speed by seeks of its own: the test's
  // seek waits until the video plays on at the new speed.)
  const double slowed = Now();
  ASSERT_TRUE(WaitFor([&] { return Now() > slowed + 0.4; })) << Show(PageState());

  // A loop of about a second and a half from 2 s.
  RunInPage("document.querySelector('video').currentTime = 2");
  ASSERT_TRUE(WaitFor([] { return Now() >= 2.0 && Now() < 2.5; }));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopStart").has_value(); }));
  const double start = *Number(PageState(), "loopStart");
  ASSERT_TRUE(WaitFor([&] { return Now() > start + 1.5; })) << Show(PageState());
  // What the card plays from here on, as a student hears it.
  SoundCardRecording card;
  ASSERT_TRUE(card.Recording()) << "parec could not record the sound card";
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopEnd").has_value(); }));

  // Repeats, each counted in, until two bars were followed by the video as
  // the script played it. The engine's player can stand at the loop's
  // start when the script plays it (with a sound card, after seeks at
  // another speed), until the script's watch nudges it on seconds later:
  // the clicks of such a bar are timed, but its coming in is the engine's.
  const auto watched = [] {
    return json::Parse(RunInPage("JSON.stringify(window.__countIn)").value_or("{}"))
        .value_or(json::Value{});
  };
  const auto started = [](const json::Value& records) {
    std::vector<std::pair<double, const json::Value*>> times;
    if (records.Items() == nullptr) return times;
    for (const json::Value& r : *records.Items()) {
      if (const std::optional<double> at = Number(r, "started")) times.emplace_back(*at, &r);
    }
    return times;
  };
  struct Bar {
    double first = 0;  // its first click
    double in = 0;     // the video's start after its last
    bool stood = false;
  };
  // A bar is done once the video started after its last click. It stood
  // if the play the script made on the beat after it (the first called
  // after its last click) started late or not at all.
  const auto bars = [&](const json::Value& records) {
    std::vector<Bar> done;
    const json::Value* clickList = records.Member("clicks");
    const json::Value* playList = records.Member("plays");
    if (clickList == nullptr || playList == nullptr || playList->Items() == nullptr) return done;
    const auto heard = started(*clickList);
    for (std::size_t last = 3; last < heard.size(); last += 4) {
      const double click = heard[last].first;
      std::optional<double> in;
      for (const auto& [at, record] : started(*playList)) {
        if (at > click) {
          in = at;
          break;
        }
      }
      if (!in) break;
      bool stood = true;
      for (const json::Value& r : *playList->Items()) {
        if (const std::optional<double> called = Number(r, "called"); called && *called > click) {
          const std::optional<double> at = Number(r, "started");
          stood = !at || *at - *called > 500;
          break;
        }
      }
      done.push_back({heard[last - 3].first, *in, stood});
    }
    return done;
  };
  const auto clean = [](const std::vector<Bar>& done) {
    return std::count_if(done.begin(), done.end(), [](const Bar& b) { return !b.stood; });
  };
  // As heard on the card, each click by its whole sound, against the click
  // as the program carries it: its level, 1 for a click heard whole.
  const double accentPeak =
      Peak(RawSamples(std::string(COURSEWARE_PRACTICE_COURSE) + "/click-accent.raw"));
  const double beatPeak = Peak(RawSamples(std::string(COURSEWARE_PRACTICE_COURSE) + "/click.raw"));
  ASSERT_GT(accentPeak, 0.5);
  ASSERT_GT(beatPeak, 0.3);
  const auto clicksIn = [](const std::vector<HeardSound>& sounds) {
    std::vector<HeardSound> heard;
    for (const HeardSound& h : sounds) {
      if (h.crossings >= 15) heard.push_back(h);  // not the video's 440 Hz
    }
    return heard;
  };
  const auto levelOf = [&](const HeardSound& click, bool accent) {
    return click.peak / (accent ? accentPeak : beatPeak);
  };
  // A bar is timed by its clicks heard whole: a machine with every core
  // busy has been heard to drop the first milliseconds of one (down to two
  // fifths of its level), which moves where it seems to start.
  const auto wholeAt = [&](const std::vector<HeardSound>& heard, std::size_t i) {
    bool whole = true;
    for (std::size_t k = 0; k < 4; ++k) whole = whole && levelOf(heard[i + k], k == 0) > 0.75;
    return whole;
  };
  // Enough heard: two bars told by their accents, one of them whole.
  const auto heardEnough = [&](const std::vector<HeardSound>& heard) {
    int accents = 0;
    bool whole = false;
    for (std::size_t i = 0; i + 4 <= heard.size(); ++i) {
      if (heard[i].crossings <= 32) continue;
      ++accents;
      whole = whole || wholeAt(heard, i);
      i += 3;
    }
    return accents >= 2 && whole;
  };
  // (Such a machine goes on with more bars, up to ten, until enough are
  // heard; a count-in that cuts every click's head never is.)
  json::Value seen;
  std::vector<Bar> done;
  std::size_t listenedAt = 0;
  bool enoughHeard = false;
  ASSERT_TRUE(WaitFor(
      [&] {
        seen = watched();
        done = bars(seen);
        if (clean(done) >= 2 && done.size() != listenedAt) {
          listenedAt = done.size();
          enoughHeard = heardEnough(clicksIn(HeardSounds(card.SoFar())));
        }
        return (clean(done) >= 2 && enoughHeard) || done.size() >= 10;
      },
      240000))
      << Show(PageState());
  ASSERT_GE(clean(done), 2) << "the player stood after " << done.size() - clean(done) << " of "
                            << done.size() << " bars "
                            << RunInPage("JSON.stringify(window.__countIn)").value_or("?");
  const auto clicks = started(*seen.Member("clicks"));
  const bool webAudio = seen.Member("context") != nullptr;
  EXPECT_EQ(webAudio, GetParam() == Engine::kWebKit)
      << "Web Audio where the engine has it, <audio> where it has not";
  for (std::size_t bar = 0; bar < done.size(); ++bar) {
    const double first = done[bar].first;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& [at, record] = clicks[bar * 4 + k];
      EXPECT_NEAR(at - first, static_cast<double>(k) * beat * 1000, 20)
          << "bar " << bar << ", click " << k;
      if (webAudio) {
        EXPECT_EQ(Number(*record, "buffer").value_or(-1), k == 0 ? 0 : 1) << "accented first";
      } else {
        EXPECT_EQ(Flag(*record, "accent"), k == 0) << "accented first";
      }
    }
    if (done[bar].stood) {
      std::cout << "bar " << bar << ": the player stood, and came in "
                << (done[bar].in - first) / 1000 << " s after the bar's first click" << std::endl;
      continue;
    }
    EXPECT_NEAR(done[bar].in - first, 4 * beat * 1000, 40)
        << "bar " << bar << ": the video comes in on the beat after the last click "
        << RunInPage("JSON.stringify(window.__countIn.plays)").value_or("?");
  }
  if (const double nudged = Number(PageState(), "nudges").value_or(0); nudged > 0) {
    std::cout << "the player stood and was nudged on " << nudged << " times" << std::endl;
  }

  // As heard on the card: each click at full level (its head was not cut
  // off) and on its beat, the accent first.
  const std::vector<HeardSound> sounds = HeardSounds(card.Stop());
  const std::vector<HeardSound> heardClicks = clicksIn(sounds);
  int heardBars = 0, timedBars = 0;
  for (std::size_t i = 0; i + 4 <= heardClicks.size(); ++i) {
    const bool accented = heardClicks[i].crossings > 32;
    if (!accented) continue;
    ++heardBars;
    const bool whole = wholeAt(heardClicks, i);
    timedBars += whole;
    std::ostringstream bar;
    for (std::size_t k = 0; k < 4; ++k) {
      const HeardSound& click = heardClicks[i + k];
      const bool accent = k == 0;
      bar << " " << (click.at - heardClicks[i].at) * 1000 << " ms at " << levelOf(click, accent);
      EXPECT_EQ(click.crossings > 32, accent) << "bar " << heardBars << ", click " << k;
      // (A click started 13 ms or more into its sound is heard at a
      // quarter of its level or less.)
      const double level = levelOf(click, accent);
      EXPECT_GT(level, 0.35) << "bar " << heardBars << ", click " << k << ": heard at full level";
      EXPECT_LT(level, 1.1) << "bar " << heardBars << ", click " << k;
      if (!whole) continue;
      // (Web Audio sets each click on the audio clock, to the sample: a
      // click heard 10 ms off was started off. Windows' path plays each
      // on a timer of the page's, held to its moment above; the sound of
      // an <audio> begins once the engine's player has started, which here
      // is WebKitGTK's and not Windows' own, up to 70 ms later on a machine
      // with every core busy: heard, it is held to its place in the bar.)
      if (webAudio) {
        EXPECT_NEAR((click.at - heardClicks[i].at) * 1000, static_cast<double>(k) * beat * 1000, 10)
            << "bar " << heardBars << ", click " << k << ": heard on its beat";
      } else if (k > 0) {
        EXPECT_GT(click.at, heardClicks[i + k - 1].at + beat / 2)
            << "bar " << heardBars << ", click " << k << ": heard after the one before";
      }
    }
    std::cout << "heard bar " << heardBars << ":" << bar.str() << std::endl;
    i += 3;
  }
  std::ostringstream all;
  for (const HeardSound& h : sounds) {
    all << "\n  at " << h.at << " s, peak " << h.peak << ", " << h.crossings << " crossings";
  }
  EXPECT_GE(timedBars, 1) << "no bar heard whole";
  EXPECT_GE(heardBars, 2) << sounds.size() << " sounds heard, " << heardClicks.size()
                          << " of them clicks:" << all.str() << "\n"
                          << RunInPage(
                                 "JSON.stringify((window.__countIn.elements || []).map("
                                 "function (a) { return [a.currentSrc, a.readyState, "
                                 "a.networkState, a.error && a.error.code, a.paused, "
                                 "a.muted, a.volume, a.currentTime]; }))")
                                 .value_or("?");
  // The count-in is the lesson's: on, with its tempo, when it comes back.
  ASSERT_TRUE(Choose(kQuietTake));
  ASSERT_TRUE(Choose(kLongTake));
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    const json::Value* countIn = s.Member("countIn");
    return countIn != nullptr && Flag(*countIn, "on") &&
           Number(*countIn, "tempo").value_or(0) == tempo &&
           Number(*countIn, "beats").value_or(0) == 4;
  }));
  if (webAudio) {
    // The audio clock ran, at the page's pace, through both bars.
    const json::Array* clock = seen.Member("clock")->Items();
    ASSERT_NE(clock, nullptr);
    ASSERT_GE(clock->size(), 8u);
    const json::Array& a = *clock->front().Items();
    const json::Array& b = *clock->back().Items();
    const double rate = (*b[1].Number() - *a[1].Number()) / (*b[0].Number() - *a[0].Number());
    EXPECT_NEAR(rate, 1.0, 0.05) << "the audio clock ran: " << Text(*seen.Member("state"));
    EXPECT_GT(*b[1].Number() - *a[1].Number(), 3 * beat * 1000);
  }
}

// m: the metronome clicks on each beat of the tapped tempo at the speed the
// video plays, the first of each bar accented, on the page's clock and as
// heard on the card; it stands while the video is paused and clicks again
// as it plays; m again stops it; it is kept with the lesson.
// The engine tells of a stall when its data is slow to come, and the video
// may well play on from what it has: the metronome stands only while the
// video does, and clicks on through a stall the video plays through.
TEST_P(PracticeTest, TheMetronomeClicksOnThroughAStallTheVideoPlaysThrough) {
  const char* sound = std::getenv("COURSEWARE_SOUND_SERVER");
  ASSERT_NE(sound, nullptr) << "no sound server: run the tests in scripts/with-desktop.sh";
  ::setenv("PULSE_SERVER", sound, 1);
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kLongTake, 1, 1.5));
  RunInPage(kCountInWatch);
  Press("m");
  ASSERT_TRUE(Soon([](const json::Value& s) {
    const json::Value* m = s.Member("metronome");
    return m != nullptr && Flag(*m, "on") && Flag(*m, "clicking");
  })) << Show(PageState());
  const auto clicks = [] {
    return RunInPage("String(window.__countIn.clicks.length)").value_or("0");
  };
  ASSERT_TRUE(WaitFor([&] { return std::stoi(clicks()) >= 2; })) << "clicking";
  RunInPage("document.querySelector('video').dispatchEvent(new Event('stalled'))");
  const int stalledAt = std::stoi(clicks());
  EXPECT_TRUE(WaitFor([&] { return std::stoi(clicks()) >= stalledAt + 3; }, 15000))
      << "clicks after the stall: " << std::stoi(clicks()) - stalledAt << "; " << Show(PageState());
  EXPECT_FALSE(Flag(PageState(), "paused")) << "the video played on";
}

TEST_P(PracticeTest, TheMetronomeClicksOnTheBeatWhileTheVideoPlays) {
  const char* sound = std::getenv("COURSEWARE_SOUND_SERVER");
  ASSERT_NE(sound, nullptr) << "no sound server: run the tests in scripts/with-desktop.sh";
  ::setenv("PULSE_SERVER", sound, 1);
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kLongTake, 1, 1.5));
  RunInPage(kCountInWatch);
  // A tempo tapped (about 150), then played at 80 %.
  RunInPage(
      "var p = window.__corvantaPractice; window.__taps = 0;"
      " [0, 400, 800, 1200].forEach(function (t) { setTimeout(function () {"
      " p.key('b', p.load); window.__taps++; }, t); })");
  ASSERT_TRUE(WaitFor([] { return RunInPage("String(window.__taps)") == "4"; }));
  ASSERT_TRUE(Soon([](const json::Value& s) {
    const json::Value* countIn = s.Member("countIn");
    return countIn != nullptr && Number(*countIn, "tempo").has_value();
  }));
  for (int i = 0; i < 4; ++i) Press("bracketleft");
  ASSERT_TRUE(NumberSoon("playbackRate", 0.8));
  const auto clicks = [] {
    std::vector<std::pair<double, json::Value>> times;
    const json::Value seen =
        json::Parse(RunInPage("JSON.stringify(window.__countIn.clicks)").value_or("[]"))
            .value_or(json::Value{});
    if (seen.Items() == nullptr) return times;
    for (const json::Value& r : *seen.Items()) {
      if (const std::optional<double> at = Number(r, "started")) times.emplace_back(*at, r);
    }
    return times;
  };
  // (The taps click too, each as it is reported.)
  std::size_t tapped = 0;
  ASSERT_TRUE(WaitFor([&] {
    const std::size_t now = clicks().size();
    const bool settled = now == tapped;
    tapped = now;
    return settled && !Flag(PageState(), "counting");
  }));
  // The video's own sound off: the card hears the clicks alone. (The page
  // mutes it; WebKitGTK's GPU path has been heard playing it regardless
  // until its volume changed.)
  RunInPage(
      "var v = document.querySelector('video'); v.volume = 0; v.muted = false;"
      " v.muted = true");
  SoundCardRecording card;
  ASSERT_TRUE(card.Recording()) << "parec could not record the sound card";
  Press("m");
  ASSERT_TRUE(Soon([](const json::Value& s) {
    const json::Value* m = s.Member("metronome");
    return m != nullptr && Flag(*m, "on") && Flag(*m, "clicking");
  })) << Show(PageState());
  const json::Value now = PageState();
  const json::Value* told = now.Member("metronome");
  const double beat = Number(*told, "beat").value_or(0);
  const double tempo = Number(*now.Member("countIn"), "tempo").value_or(0);
  EXPECT_NEAR(beat, 60.0 / (tempo * 0.8), 1e-6) << "the tempo, at the speed";
  EXPECT_EQ(Number(*told, "beats"), 4.0);

  ASSERT_TRUE(WaitFor([&] { return clicks().size() >= tapped + 9; }, 60000)) << Show(PageState());
  const auto all = clicks();
  const std::vector<std::pair<double, json::Value>> set(all.begin() + static_cast<long>(tapped),
                                                        all.end());
  const bool webAudio = GetParam() == Engine::kWebKit;
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_NEAR(set[k].first - set[0].first, static_cast<double>(k) * beat * 1000, 20)
        << "click " << k << " on its beat";
    // The accent's sound is the first click's, and every fourth's.
    if (webAudio) {
      EXPECT_EQ(Number(set[k].second, "buffer") == Number(set[0].second, "buffer"), k % 4 == 0)
          << "click " << k << ": the first of each bar accented";
    } else {
      EXPECT_EQ(Flag(set[k].second, "accent"), k % 4 == 0) << "click " << k;
    }
  }
  if (HasFailure()) {
    std::cout << RunInPage("JSON.stringify(window.__countIn.clicks)").value_or("") << std::endl;
  }

  // Paused: it stands; played: it clicks again.
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", true));
  ASSERT_TRUE(Soon([](const json::Value& s) { return !Flag(*s.Member("metronome"), "clicking"); }));
  const std::size_t before = clicks().size();
  Settle(1500);
  const std::vector<std::int16_t> heard = card.Stop();
  // (Clicks set ahead of the pause are stopped unheard.)
  EXPECT_LE(clicks().size(), before)
      << "no click while the video is paused: " << Show(PageState()) << "\n"
      << RunInPage(
             "JSON.stringify({clicks: window.__countIn.clicks, plays: "
             "window.__countIn.plays, now: performance.now()})")
             .value_or("?");
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", false));
  EXPECT_TRUE(WaitFor([&] { return clicks().size() >= before + 2; })) << "clicking again";

  // As heard on the card: a beat apart, the accent first of each bar.
  std::vector<HeardSound> heardClicks;
  std::ostringstream sounds;
  for (const HeardSound& h : HeardSounds(heard)) {
    if (h.crossings >= 15) heardClicks.push_back(h);  // not the video's 440 Hz
    sounds << "\n  at " << h.at << " s, peak " << h.peak << ", " << h.crossings << " crossings";
  }
  ASSERT_GE(heardClicks.size(), 8u) << heard.size() << " samples:" << sounds.str();
  for (std::size_t k = 1; k < 8; ++k) {
    const double gap = (heardClicks[k].at - heardClicks[k - 1].at) * 1000;
    // (Web Audio sets each click on the audio clock. An <audio> sounds as
    // the engine's player starts, which here is WebKitGTK's and not
    // Windows' own, up to 70 ms late with every core busy: as in the
    // count-in's test, each is heard after the one before and none is
    // missed; its moment is held on the page's clock above.)
    if (webAudio) {
      EXPECT_NEAR(gap, beat * 1000, 20) << "heard click " << k;
    } else {
      EXPECT_GT(gap, beat * 500) << "heard click " << k;
      EXPECT_LT(gap, beat * 1500) << "heard click " << k;
    }
  }
  int accents = 0;
  for (std::size_t k = 0; k < 8; ++k) accents += heardClicks[k].crossings > 32;
  EXPECT_EQ(accents, 2) << "one in four accented";

  // Off, and kept with the lesson as it was left on.
  Press("m");
  EXPECT_TRUE(Soon([](const json::Value& s) {
    return !Flag(*s.Member("metronome"), "on") && !Flag(*s.Member("metronome"), "clicking") &&
           Text(*s.Member("note")) == "Metronome off";
  })) << Show(PageState());
  Press("m");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Flag(*s.Member("metronome"), "on"); }));
  frmMain->SaveProgress();
  const char* state = std::getenv("XDG_STATE_HOME");
  ASSERT_NE(state, nullptr);
  store::CourseStore store(std::string(state) + "/" + COURSEWARE_APP_ID,
                           platform::RealPath(COURSEWARE_PRACTICE_COURSE),
                           [](const std::string&) {});
  EXPECT_TRUE(store.Progress().lessons.at("data/take.htm").metronome);
}

// A player that stands while its video says it plays, as WebKitGTK's can:
// the video's place reads the same from the moment it is frozen, and only
// what frees it (a seek to another place, or the video loaded anew, as
// with a sound stream written years ahead) lets it go. WebKit takes a seek
// to where the video already is as done: the fake's is no seek at all. A
// seek that frees it can take its time, as on a busy machine: the video
// then says it seeks, and stays at the seek's place until it is done.
constexpr char kStandingPlayer[] = R"(
(function () {
  var v = document.querySelector('video');
  var real = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, 'currentTime');
  var realSeeking = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, 'seeking');
  var realReadyState = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, 'readyState');
  var load = v.load;
  var f = window.__stand = {frozen: false, at: 0, freedBy: '', seekMs: 0, seekingUntil: 0,
                            sets: [], loads: 0, noData: false};
  Object.defineProperty(v, 'currentTime', {
    configurable: true,
    get: function () { return f.frozen ? f.at : f.noData ? 0 : real.get.call(v); },
    set: function (t) {
      f.sets.push(t);
      if (f.noData) { return; }  // (no data, no place to go to)
      // (Once loaded anew, the player is new: a seek to the place is one.)
      if (f.frozen && t === f.at && f.loads === 0) { return; }
      if (!f.frozen && f.loads > 0 && f.afterLoadMs > 0) {
        var ms = f.afterLoadMs;
        f.afterLoadMs = 0;
        f.seekingUntil = Date.now() + ms;
        setTimeout(function () { real.set.call(v, t); }, ms);
        return;
      }
      if (f.frozen && f.freedBy === 'seek') {
        if (f.seekMs > 0) {
          f.at = t;
          f.seekingUntil = Date.now() + f.seekMs;
          setTimeout(function () { f.frozen = false; real.set.call(v, t); }, f.seekMs);
          return;
        }
        f.frozen = false;
      }
      real.set.call(v, t);
    }
  });
  Object.defineProperty(v, 'seeking', {
    configurable: true,
    get: function () { return Date.now() < f.seekingUntil || realSeeking.get.call(v); }
  });
  // An engine whose data never comes after a load (a busy machine's, for
  // as long as the test needs): it tells nothing of it.
  Object.defineProperty(v, 'readyState', {
    configurable: true,
    get: function () { return f.noData ? 0 : realReadyState.get.call(v); }
  });
  ['loadedmetadata', 'loadeddata', 'canplay', 'canplaythrough'].forEach(function (name) {
    v.addEventListener(name, function (e) {
      if (f.noData) { e.stopImmediatePropagation(); }
    }, true);
  });
  v.load = function () {
    f.loads++;
    if (f.freedBy === 'load') { f.frozen = false; }
    f.noData = f.tellsTimeAfterLoad;
    var loaded = load.apply(v, arguments);
    // The student's pause, told by the program before it has heard of the
    // load: the moment a busy machine can stretch to seconds.
    if (f.pauseOnLoad) {
      f.pauseOnLoad = false;
      var practice = window.__corvantaPractice;
      setTimeout(function () { practice.apply({load: practice.load, play: false}); }, 0);
    }
    // It tells the time the load set (0), as the standard has it, late as
    // a busy engine may: after the page's once-a-second report has had its
    // second.
    if (f.tellsTimeAfterLoad) {
      setTimeout(function () {
        v.dispatchEvent(new Event('timeupdate'));
        f.toldTime = true;
      }, 1050);
    }
    return loaded;
  };
  window.__freeze = function (by, seekMs, afterLoadMs, after) {
    f.at = real.get.call(v); f.freedBy = by; f.seekMs = seekMs || 0; f.seekingUntil = 0;
    f.afterLoadMs = afterLoadMs || 0; f.pauseOnLoad = after === 'pause';
    f.tellsTimeAfterLoad = after === 'tell'; f.toldTime = false;
    f.sets = []; f.loads = 0; f.frozen = true;
    return f.at;
  };
}());
)";

TEST_P(PracticeTest, APlayingVideoThatStandsStillIsNudgedOnThreeTimesAtMost) {
  // Without a sound card: with one, the engine's player stands of its own
  // after seeks at another speed on a busy machine, and the script's
  // nudges of those (which the count-in's test meets) could not be told
  // from the nudges of the fake's stands.
  ::unsetenv("PULSE_SERVER");
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  Press("bracketleft");
  ASSERT_TRUE(NumberSoon("playbackRate", 0.95));
  RunInPage(kStandingPlayer);
  const auto stand = [] {
    return json::Parse(RunInPage("JSON.stringify(window.__stand)").value_or("{}"))
        .value_or(json::Value{});
  };
  struct Case {
    const char* freedBy;  // what frees the player: "seek", "load" or "never"
    int seekMs;           // how long a seek that frees it takes
    int nudges;           // the nudges it takes
    int loads;            // of them, the video loaded anew
  };
  // (A seek longer than a stand is still one nudge: it is under way.)
  const Case cases[] = {
      {"seek", 0, 1, 0}, {"seek", 3000, 1, 0}, {"load", 0, 2, 1}, {"never", 0, 3, 2}};
  double nudges = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.freedBy) + " " + std::to_string(c.seekMs));
    // (Far from the start: a video played from there again would show.)
    RunInPage("document.querySelector('video').currentTime = 10");
    ASSERT_TRUE(WaitFor([] { return Now() >= 10.2 && Now() < 11; })) << Show(PageState());
    const double at = std::stod(RunInPage(std::string("String(window.__freeze('") + c.freedBy +
                                          "', " + std::to_string(c.seekMs) + "))")
                                    .value_or("-1"));
    ASSERT_GE(at, 0);
    ASSERT_TRUE(Soon([&](const json::Value& s) {
      return Number(s, "nudges").value_or(0) >= nudges + c.nudges;
    })) << Show(stand());
    const json::Value seen = stand();
    ASSERT_NE(seen.Member("sets")->Items(), nullptr);
    const json::Array& sets = *seen.Member("sets")->Items();
    ASSERT_FALSE(sets.empty());
    EXPECT_NEAR(sets.front().Number().value_or(-1), at + 0.001, 1e-6)
        << "the first nudge seeks a millisecond on";
    EXPECT_EQ(Number(seen, "loads").value_or(-1), c.loads);
    if (std::string(c.freedBy) == "never") {
      Settle(4600);
      EXPECT_EQ(Number(PageState(), "nudges").value_or(0), nudges + 3) << "three at most";
      RunInPage("window.__stand.frozen = false");
    } else {
      Settle(c.seekMs + 4600);
      EXPECT_EQ(Number(PageState(), "nudges").value_or(0), nudges + c.nudges)
          << "a player set going is left alone: " << Show(PageState());
    }
    // It plays on from where it stood, at its speed, never from the start.
    double lowest = at;
    EXPECT_TRUE(WaitFor([&] {
      const double t = Now();
      lowest = std::min(lowest, t);
      return t > at + 0.5;
    })) << Show(PageState());
    EXPECT_GT(lowest, at - 0.1);
    EXPECT_FALSE(Flag(PageState(), "paused"));
    EXPECT_NEAR(Number(PageState(), "playbackRate").value_or(0), 0.95, 1e-6);
    nudges = Number(PageState(), "nudges").value_or(0);
  }

  // A paused video stands still by right.
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", true));
  RunInPage("window.__freeze('never')");
  Settle(2600);
  EXPECT_EQ(Number(PageState(), "nudges").value_or(0), nudges);
  EXPECT_TRUE(Flag(PageState(), "paused"));
}

// The tuner over the video (u): the video pauses, the microphone opens
// (never before), the note heard shows with its cents and the lesson's
// strings (the page names drop D) with the nearest lit; Esc or u closes it
// and the microphone with it. No microphone is said, and nothing else
// changes.
TEST_P(PracticeTest, TheTunerHearsTheMicrophone) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  EXPECT_EQ(testing::Recordings(), 0) << "the microphone is closed while no one tunes";
  const auto tuner = [](const json::Value& s) -> const json::Value* {
    const json::Value* t = s.Member("tuner");
    return t != nullptr && !t->IsNull() ? t : nullptr;
  };
  const auto said = [&](const json::Value& s) {
    const json::Value* t = tuner(s);
    const json::Value* text = t != nullptr ? t->Member("said") : nullptr;
    return text != nullptr && text->String() != nullptr ? *text->String() : std::string();
  };
  Press("u");
  ASSERT_TRUE(Soon([&](const json::Value& s) { return said(s) == tuner::kListening; }))
      << Show(PageState());
  EXPECT_TRUE(FlagSoon("paused", true)) << "the video pauses while the student tunes";
  {
    const json::Value state = PageState();
    ASSERT_NE(tuner(state), nullptr);
    const json::Value* strings = tuner(state)->Member("strings");
    ASSERT_NE(strings, nullptr);
    std::string names;
    for (const json::Value& name : *strings->Items()) names += Text(name) + " ";
    EXPECT_EQ(names, "D2 A2 D3 G3 B3 E4 ") << "the page's tuning";
  }
  EXPECT_TRUE(WaitFor([] { return testing::Recordings() == 1; })) << "the microphone opens";

  struct Heard {
    double hz;
    const char* note;
    int lit;
  };
  for (const Heard& heard : {Heard{110.0, "A2", 1}, Heard{73.416, "D2", 0}}) {
    SCOPED_TRACE(heard.note);
    testing::MicrophonePlayer player(synth::Tone(heard.hz, 48000, 8, 0.5));
    ASSERT_TRUE(player.Playing());
    EXPECT_TRUE(Soon([&](const json::Value& s) {
      const json::Value* t = tuner(s);
      return t != nullptr && Text(*t->Member("note")) == heard.note &&
             std::abs(Number(*t, "cents").value_or(99)) <= 1 && Number(*t, "lit") == heard.lit &&
             said(s).starts_with(std::string(heard.note) + ", ");
    })) << said(PageState());
  }
  // On the screen, however long it has shown: the bar goes after two quiet
  // seconds, the tuner stays.
  ASSERT_TRUE(Soon([](const json::Value& s) { return !Flag(s, "bar"); }));
  {
    const json::Value state = PageState();
    ASSERT_NE(tuner(state), nullptr);
    EXPECT_FALSE(tuner(state)->Member("rect")->IsNull()) << "the tuner shows";
  }

  Press("Escape");
  EXPECT_TRUE(Soon([&](const json::Value& s) { return tuner(s) == nullptr; }));
  EXPECT_TRUE(WaitFor([] { return testing::Recordings() == 0; })) << "the microphone closes";
  EXPECT_TRUE(Flag(PageState(), "paused")) << "the video left as it was";
  Press("u");
  ASSERT_TRUE(Soon([&](const json::Value& s) { return tuner(s) != nullptr; }));
  Press("u");
  EXPECT_TRUE(Soon([&](const json::Value& s) { return tuner(s) == nullptr; }));
  EXPECT_TRUE(WaitFor([] { return testing::Recordings() == 0; }));

  // No microphone: said, and the video plays on.
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", false));
  const std::string server = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
  ::setenv("PULSE_SERVER", "unix:/nonexistent/native", 1);
  Press("u");
  EXPECT_TRUE(Soon([](const json::Value& s) {
    return Text(*s.Member("note")) == practice::texts::kNoMicrophone;
  })) << Show(PageState());
  ::setenv("PULSE_SERVER", server.c_str(), 1);
  const json::Value after = PageState();
  EXPECT_EQ(tuner(after), nullptr);
  EXPECT_FALSE(Flag(after, "paused"));
  // And the next u tries again.
  Press("u");
  EXPECT_TRUE(Soon([&](const json::Value& s) { return said(s) == tuner::kListening; }));
}

// The page's clock (performance.now) less the steady clock's, in
// milliseconds, from the quickest of a few round trips.
double PageClockOffsetMs() {
  double best = 1e9, offset = 0;
  for (int i = 0; i < 8; ++i) {
    const auto sent = std::chrono::steady_clock::now();
    const std::optional<std::string> page = RunInPage("String(performance.now())");
    const auto back = std::chrono::steady_clock::now();
    if (!page) continue;
    const double trip = std::chrono::duration<double, std::milli>(back - sent).count();
    const double middle =
        std::chrono::duration<double, std::milli>((sent + (back - sent) / 2).time_since_epoch())
            .count();
    if (trip < best) {
      best = trip;
      offset = std::stod(*page) - middle;
    }
  }
  return offset;
}

// The student's takes of the practice course, as its database has them.
std::vector<takes::Take> KeptTakes(std::string* folder = nullptr) {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state == nullptr) return {};
  store::CourseStore store(std::string(state) + "/" + COURSEWARE_APP_ID,
                           platform::RealPath(COURSEWARE_PRACTICE_COURSE),
                           [](const std::string&) {});
  if (folder != nullptr) *folder = store.TakesFolder();
  return store.Takes();
}

// r with a loop: the next pass is recorded, from the loop's start to its
// end, lined up with the video's start of the pass within 30 ms; the badge
// says so meanwhile; the take is kept as a WAV file with its record; r
// before the pass disarms; with no loop, r records until r again.
TEST_P(PracticeTest, ATakeOfAPassIsRecordedLinedUpAndKept) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kLongTake, 10, 10.5));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopStart").has_value(); }));
  const double start = *Number(PageState(), "loopStart");
  ASSERT_TRUE(WaitFor([&] { return Now() > start + 3; }));  // a pass long enough to see
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopEnd").has_value(); }));
  const double end = *Number(PageState(), "loopEnd");
  // The test's own eye on the pass starts: when the video plays from the
  // loop's start again, by the page's clock.
  RunInPage(R"((function () {
    var v = document.querySelector('video');
    window.__passStarts = [];
    var seen = function () {
      var past = v.currentTime - )" +
            json::Number(start) + R"(;
      if (!v.paused && !v.seeking && past >= 0 && past < 0.2) {
        window.__passStarts.push(performance.now() - past * 1000 / v.playbackRate);
      }
    };
    v.addEventListener('seeked', seen, false);
    v.addEventListener('playing', seen, false);
  }()))");

  // Armed, then disarmed: nothing recorded, the microphone closed again.
  // (Paused meanwhile, so that no pass begins before the second r, however
  // slow the machine.)
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", true));
  Press("r");
  ASSERT_TRUE(Soon([](const json::Value& s) {
    return Text(*s.Member("recording")).starts_with(practice::texts::kTakeArmed);
  })) << Show(PageState());
  EXPECT_TRUE(WaitFor([] { return testing::Recordings() == 1; })) << "armed: the microphone hears";
  Press("r");
  EXPECT_TRUE(Soon([](const json::Value& s) { return Text(*s.Member("recording")).empty(); }));
  EXPECT_TRUE(WaitFor([] { return testing::Recordings() == 0; }));
  EXPECT_TRUE(KeptTakes().empty());
  Press("k");
  ASSERT_TRUE(FlagSoon("paused", false));

  // The clicks as the microphone hears them, each with its moment: the
  // take is to hold each where that moment falls after its pass's start.
  // (How soon the microphone tells a sound's moment is the microphone
  // test's.)
  ClickFeeder clicks;
  ASSERT_TRUE(clicks.Feeding());
  std::mutex heardMutex;
  std::vector<double> heardUs;
  bool inClick = false;
  auto probe = platform::SystemMicrophone();
  std::string probeDetail;
  ASSERT_EQ(
      probe->Open(
          [&](std::span<const float> samples, platform::HeardAt at) {
            std::lock_guard lock(heardMutex);
            for (std::size_t i = 0; i < samples.size(); ++i) {
              const bool loud = std::abs(samples[i]) > 0.4f;
              if (loud && !inClick) {
                heardUs.push_back(static_cast<double>(at) + static_cast<double>(i) * 1e6 / 48000);
              }
              inClick = loud || (inClick && std::abs(samples[i]) > 0.01f);
            }
          },
          probeDetail),
      "")
      << probeDetail;
  const double offsetMs = PageClockOffsetMs();
  Press("r");
  ASSERT_TRUE(Soon([](const json::Value& s) {
    return Text(*s.Member("recording")).starts_with(practice::texts::kRecordingTake);
  })) << Show(PageState());
  {
    const json::Value state = PageState();
    EXPECT_TRUE(Text(*state.Member("recording")).ends_with(" at 100 %"));
    EXPECT_FALSE(state.Member("recordingRect")->IsNull()) << "the badge shows";
  }
  std::vector<takes::Take> kept;
  std::string folder;
  ASSERT_TRUE(WaitFor([&] {
    kept = KeptTakes(&folder);
    return !kept.empty();
  })) << Show(PageState());
  ASSERT_EQ(kept.size(), 1u);
  const takes::Take& take = kept[0];
  EXPECT_EQ(take.span, (practice::Span{static_cast<int>(std::lround(start * 1000)),
                                       static_cast<int>(std::lround(end * 1000))}));
  EXPECT_EQ(take.speed, 100);
  EXPECT_NEAR(take.seconds, end - start, 0.01);
  EXPECT_TRUE(Soon([](const json::Value& s) { return Text(*s.Member("recording")).empty(); }));
  EXPECT_TRUE(Soon([](const json::Value& s) {
    return Text(*s.Member("note")).starts_with(practice::texts::kTakeKept);
  })) << Show(PageState());
  EXPECT_TRUE(WaitFor([] { return testing::Recordings() == 1; }))
      << "the program's microphone closes (the test's own listens on)";

  // Lined up: each click lies in the take where the moment it was heard
  // falls after the pass's start.
  const platform::FileContents file =
      platform::ReadRegularFile(folder + "/" + take.file, 100'000'000);
  ASSERT_EQ(file.status, platform::FileContents::Status::kRead) << folder + "/" + take.file;
  const takes::WavReading sound = takes::ReadWav(file.bytes);
  ASSERT_TRUE(sound.sound.has_value()) << sound.error;
  const std::vector<float>& samples = sound.sound->samples;
  const json::Array passStarts =
      *json::Parse(RunInPage("JSON.stringify(window.__passStarts)").value_or("[]"))->Items();
  ASSERT_FALSE(passStarts.empty());
  // The take's pass is the first that began after it was armed with the
  // clicks on: the one nearest the take's first click less its place.
  std::vector<double> offsets;  // ms: where the take says each click was, less where it was
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (std::abs(samples[i]) < 0.4f || std::abs(samples[i - 1]) >= 0.4f) continue;
    if (!offsets.empty() && i < 480) continue;
    const double inTake = static_cast<double>(i) / 48000 * 1000;
    offsets.push_back(inTake);
    i += 4800;  // past this click
  }
  ASSERT_GE(offsets.size(), 4u) << "clicks heard in the take";
  probe->Close();
  double best = 1e9;
  std::string told;
  for (const json::Value& at : passStarts) {
    const double passStartUs = (*at.Number() - offsetMs) * 1000;
    // For each click in the take: the moment the take puts it at, against
    // the moment the microphone heard the nearest click.
    double worst = 0;
    std::string errors;
    for (const double inTake : offsets) {
      const double claimedUs = passStartUs + inTake * 1000;
      double nearest = 1e18;
      for (const double heard : heardUs) {
        if (std::abs(heard - claimedUs) < std::abs(nearest - claimedUs)) nearest = heard;
      }
      const double error = (claimedUs - nearest) / 1000;
      worst = std::max(worst, std::abs(error));
      errors += std::to_string(error) + " ";
    }
    if (worst < best) told = errors;
    best = std::min(best, worst);
  }
  std::cout << "take lined up within " << best << " ms (each click, ms: " << told << ")\n";
  EXPECT_LE(best, 30.0) << "the take lies where its pass was";

  // With no loop: recorded from now until r again.
  Press("l");  // no loop
  ASSERT_TRUE(Soon([](const json::Value& s) { return s.Member("loopStart")->IsNull(); }));
  Press("r");
  ASSERT_TRUE(Soon([](const json::Value& s) {
    return Text(*s.Member("recording")).starts_with(practice::texts::kRecordingTake);
  })) << Show(PageState());
  ASSERT_TRUE(WaitFor([] { return testing::Recordings() == 1; }));
  Settle(1000);  // a second of playing
  Press("r");
  ASSERT_TRUE(WaitFor([&] { return KeptTakes().size() == 2; }));
  const takes::Take byHand = KeptTakes()[1];
  EXPECT_FALSE(byHand.span.has_value());
  EXPECT_GT(byHand.seconds, 0.8);
  EXPECT_LT(byHand.seconds, 10);
  EXPECT_TRUE(WaitFor([] { return testing::Recordings() == 0; }));
}

// What the takes' folder and database of the practice course hold: a
// take of a section written there as the program writes one.
takes::Take PutTake(const std::vector<float>& sound, practice::Span span, std::int64_t at,
                    bool withFile) {
  const char* state = std::getenv("XDG_STATE_HOME");
  store::CourseStore store(std::string(state) + "/" + COURSEWARE_APP_ID,
                           platform::RealPath(COURSEWARE_PRACTICE_COURSE),
                           [](const std::string&) {});
  takes::Take take{
      .lesson = LessonKey(platform::RealPath(COURSEWARE_PRACTICE_COURSE) + "/data/take.htm",
                          platform::RealPath(COURSEWARE_PRACTICE_COURSE)),
      .span = span,
      .speed = 100,
      .day = practice::Today(),
      .recordedAtMs = at,
      .seconds = static_cast<double>(sound.size()) / 48000,
      .file = "take_" + std::to_string(at) + ".wav"};
  platform::MakeFolders(store.TakesFolder());
  std::string error;
  auto writer =
      takes::WavWriter::Create(store.TakesFolder() + "/" + take.file, {.rate = 48000}, error);
  if (writer) {
    writer->Write(sound);
    writer->Finish();
    take.bytes = writer->Bytes();
  }
  if (!withFile) platform::RemoveFile(store.TakesFolder() + "/" + take.file);
  take.id = store.AddTake(take, error);
  return take;
}

// The list of takes (Shift+T) shows the lesson's, newest first, with a
// missing file said; Enter hears one over its pass at its speed with the
// video's own sound off (Shift+R's first step), Shift+R again the lesson and
// the take in turn, and again the lesson as it was; a missing take says so;
// Delete asks, Enter removes the take and its file; what is kept is there
// after a restart.
TEST_P(PracticeTest, TakesAreHeardListedAndRemoved) {
  std::string folder;
  {
    ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
    windows.ShowMain();
    ASSERT_TRUE(Playing(kLongTake));
    // An E5 of the student's over 10 to 12 s, and a take whose file is gone.
    PutTake(synth::Tone(659.26, 48000, 2.0, 0.6), {10000, 12000}, 1'799'000'000'000, true);
    PutTake(synth::Tone(659.26, 48000, 2.0, 0.6), {10000, 12000}, 1'799'000'100'000, false);
    KeptTakes(&folder);
    const auto list = [](const json::Value& s) -> std::vector<std::string> {
      const json::Value* l = s.Member("takesList");
      if (l == nullptr || l->IsNull()) return {};
      std::vector<std::string> items;
      for (const json::Value& item : *l->Member("items")->Items()) items.push_back(Text(item));
      return items;
    };
    // The chart marks the day of the takes.
    Press("i");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      const json::Value* chart = s.Member("chart");
      return chart != nullptr && !chart->IsNull() && Number(*chart, "takeDays") == 1;
    })) << Show(PageState());
    Press("i");
    ASSERT_TRUE(Soon([](const json::Value& s) { return s.Member("chart")->IsNull(); }));
    Press("shift+t");
    ASSERT_TRUE(Soon([&](const json::Value& s) { return list(s).size() == 2; }))
        << Show(PageState());
    {
      const std::vector<std::string> items = list(PageState());
      EXPECT_TRUE(items[0].ends_with("(file missing)")) << items[0] << " (the newest first)";
      EXPECT_NE(items[1].find(" \u00b7 0:10\u20130:12 \u00b7 100\u00a0% \u00b7 0:02\u00a0long"),
                std::string::npos)
          << items[1];
      EXPECT_EQ(items[1].find("missing"), std::string::npos);
    }
    // The missing one, heard: said, and the video as it was.
    Press("Return");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      return Text(*s.Member("note")).starts_with(practice::texts::kTakeMissing);
    })) << Show(PageState());
    EXPECT_EQ(Text(*PageState().Member("hearing")), "");

    // The other, heard over its pass: the loop its span, the video's sound
    // off, the take's E5 on the sound card.
    Press("shift+t");
    ASSERT_TRUE(Soon([&](const json::Value& s) { return list(s).size() == 2; }));
    Press("Down");
    Press("Return");
    ASSERT_TRUE(Soon([](const json::Value& s) {
      return Text(*s.Member("hearing")).starts_with(practice::texts::kHearingTake) &&
             Number(s, "loopStart") == 10 && Number(s, "loopEnd") == 12;
    })) << Show(PageState());
    ASSERT_TRUE(FlagSoon("takeMuted", true)) << "the video's own sound off";
    {
      SoundCardRecording card;
      ASSERT_TRUE(card.Recording());
      Settle(1200);
      const std::vector<std::int16_t> heard = card.Stop();
      std::vector<float> samples(heard.size());
      for (std::size_t i = 0; i < heard.size(); ++i) samples[i] = heard[i] / 32768.0f;
      // What the card played, read a tenth of a second at a time.
      tuner::PitchTracker tracker(48000);
      std::map<std::string, int> notes;
      for (std::size_t at = 0; at + 4800 <= samples.size(); at += 4800) {
        tracker.Feed(std::span(samples).subspan(at, 4800));
        const auto& reading = tracker.Reading();
        ++notes[reading ? tuner::NoteName(tuner::NearestNote(reading->hz)->midi) : "-"];
      }
      std::string heardNotes;
      for (const auto& [note, times] : notes)
        heardNotes += note + "×" + std::to_string(times) + " ";
      EXPECT_GE(notes["E5"], 5) << "the take is heard: " << heardNotes;
      EXPECT_EQ(notes["A4"], 0) << "and not the lesson's A4: " << heardNotes;
    }
    // In turn: the lesson's pass (its sound on), then the take's.
    Press("shift+r");
    ASSERT_TRUE(Soon([](const json::Value& s) {
      return Text(*s.Member("hearing")).starts_with(practice::texts::kHearingInTurn);
    }));
    EXPECT_TRUE(FlagSoon("takeMuted", false)) << "the lesson's pass";
    EXPECT_TRUE(FlagSoon("takeMuted", true)) << "then the take's";
    Press("shift+r");
    EXPECT_TRUE(Soon([](const json::Value& s) {
      // (The page's own video is muted, and stays so.)
      return Text(*s.Member("hearing")).empty() && !Flag(s, "takeMuted") && Flag(s, "muted");
    })) << "the lesson as it was";

    // Removed, after asking.
    Press("shift+t");
    ASSERT_TRUE(Soon([&](const json::Value& s) { return list(s).size() == 2; }));
    Press("Down");
    Press("Delete");
    ASSERT_TRUE(Soon([](const json::Value& s) { return Flag(*s.Member("takesList"), "asking"); }));
    Press("Return");
    EXPECT_TRUE(Soon([&](const json::Value& s) { return list(s).size() == 1; }));
    EXPECT_EQ(KeptTakes().size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              0)
        << "the take's file went with it";
    Press("Escape");
    frmMain->SaveProgress();
  }
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kLongTake));
  Press("shift+t");
  EXPECT_TRUE(Soon([](const json::Value& s) {
    const json::Value* l = s.Member("takesList");
    return l != nullptr && !l->IsNull() && l->Member("items")->Items()->size() == 1;
  })) << "kept across a restart";
}

// The long take playing on from 10 s with the standing player put in.
::testing::AssertionResult StandingPlayerPlayingAtTen() {
  if (::testing::AssertionResult playing = Playing(kLongTake); !playing) return playing;
  RunInPage(kStandingPlayer);
  RunInPage("document.querySelector('video').currentTime = 10");
  if (WaitFor([] { return Now() >= 10.2 && Now() < 11; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(PageState());
}

// A nudge that loads the video anew plays it on once its seek back is
// done; the student's pause meanwhile (the video already reads paused, as
// a load leaves it, without a pause event) is the last word.
TEST_P(PracticeTest, AStudentsPauseDuringANudgeHolds) {
  ::unsetenv("PULSE_SERVER");
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(StandingPlayerPlayingAtTen());
  // Freed by the load, whose seek back then takes three seconds; the
  // student pauses as the load is made.
  RunInPage("window.__freeze('load', 0, 3000, 'pause')");
  ASSERT_TRUE(WaitFor([] {
    return RunInPage("String(window.__stand.loads > 0 && !window.__stand.pauseOnLoad)") == "true";
  })) << Show(PageState());
  EXPECT_TRUE(WaitFor([] {
    return RunInPage(
               "String(window.__stand.seekingUntil > 0 && "
               "Date.now() > window.__stand.seekingUntil)") == "true";
  }));
  Settle(3000);  // the seek's end, and the script's second try at a play
  EXPECT_TRUE(Flag(PageState(), "paused")) << Show(PageState());
}

// A nudge that loads the video anew: the engine reads 0 until its data
// is there, and tells so. A lesson left meanwhile is picked up where it
// was, never from the start.
TEST_P(PracticeTest, ALessonLeftWhileItsVideoLoadsAnewKeepsItsPlace) {
  ::unsetenv("PULSE_SERVER");
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(StandingPlayerPlayingAtTen());
  const double at =
      std::stod(RunInPage("String(window.__freeze('load', 0, 0, 'tell'))").value_or("-1"));
  ASSERT_GE(at, 10);
  ASSERT_TRUE(WaitFor([] { return RunInPage("String(window.__stand.toldTime)") == "true"; }))
      << Show(PageState());
  const json::Value during = PageState();
  EXPECT_NEAR(Number(during, "currentTime").value_or(-1), at, 0.01) << Show(during);
  EXPECT_EQ(Number(during, "engineTime").value_or(-1), 0) << "the load's own reading";
  ASSERT_TRUE(Choose(kQuietTake));
  ASSERT_TRUE(Choose(kLongTake));
  // (Told so: a video begun at 0 would also reach the place in time.)
  EXPECT_TRUE(Soon([&](const json::Value& s) {
    const json::Value* note = s.Member("note");
    const double now = Number(s, "currentTime").value_or(-1);
    return note != nullptr && note->String() != nullptr &&
           note->String()->rfind("Continuing from 0:10", 0) == 0 && now >= at - 1 && now <= at + 4;
  })) << Show(PageState());
}

// What the screen shows along a line through the middle of the video, in
// the page view's pixels: the lengths of the runs of light and dark (the
// checkerboard's squares), the first and last left out as they may be cut.
std::vector<int> SquareRuns(const json::Value& state) {
  const json::Value& box = *state.Member("videoRect");
  const double ratio = PageZoom(state);
  const wxPoint page = frmMain->WbBrwsrVideo->Window()->GetScreenPosition();
  const int left = page.x + static_cast<int>((*Number(box, "left") + 4) * ratio);
  const int width = static_cast<int>((*Number(box, "width") - 8) * ratio);
  const int y =
      page.y + static_cast<int>((*Number(box, "top") + *Number(box, "height") * 0.6) * ratio);
  const wxImage line = ScreenImage(wxRect(left, y, width, 1));
  std::vector<int> runs;
  int run = 0;
  bool light = line.GetRed(0, 0) > 128;
  for (int x = 0; x < width; ++x) {
    const bool now = line.GetRed(x, 0) > 128;
    if (now == light) {
      ++run;
      continue;
    }
    runs.push_back(run);
    run = 1;
    light = now;
  }
  if (runs.size() > 1) runs.erase(runs.begin());
  return runs;
}

double Average(const std::vector<int>& runs) {
  double sum = 0;
  for (const int run : runs) sum += run;
  return runs.empty() ? 0 : sum / static_cast<double>(runs.size());
}

// The page's own colour just outside the video's box, all round.
::testing::AssertionResult PageAroundIsGreen(const json::Value& state) {
  if (state.Member("videoRect") == nullptr || state.Member("videoRect")->IsNull()) {
    return ::testing::AssertionFailure() << "no video: " << Show(state);
  }
  const json::Value& box = *state.Member("videoRect");
  const double ratio = PageZoom(state);
  const wxPoint page = frmMain->WbBrwsrVideo->Window()->GetScreenPosition();
  const double l = *Number(box, "left"), t = *Number(box, "top");
  const double r = l + *Number(box, "width"), b = t + *Number(box, "height");
  const struct {
    double x, y;
  } around[] = {{l - 6, t + 40}, {l - 6, b - 10}, {l + 40, b + 6},
                {r - 40, b + 6}, {r + 6, t + 40}, {l + 60, t - 6}};
  for (const auto& p : around) {
    const wxImage pixel = ScreenImage(wxRect(page.x + static_cast<int>(p.x * ratio),
                                             page.y + static_cast<int>(p.y * ratio), 1, 1));
    const int red = pixel.GetRed(0, 0), green = pixel.GetGreen(0, 0), blue = pixel.GetBlue(0, 0);
    if (!(green > 170 && red < 60 && blue < 60)) {
      return ::testing::AssertionFailure()
             << "at " << p.x << "," << p.y << ": " << red << " " << green << " " << blue;
    }
  }
  return ::testing::AssertionSuccess();
}

// 2x on a checkerboard: its squares twice as large on the screen, the
// page around the video's box untouched and no larger; a drag looks
// around and stops at the picture's edge; the mirror on top of it.
TEST_P(PracticeTest, ACloserLookStaysInsideTheVideosBox) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kQuietTake));
  ASSERT_TRUE(Soon([](const json::Value& s) { return Average(SquareRuns(s)) > 0; }));
  const json::Value whole = PageState();
  const double squares = Average(SquareRuns(whole));
  ASSERT_TRUE(PageAroundIsGreen(whole));

  Press("z");
  Press("z");
  ASSERT_TRUE(NumberSoon("zoom", 2));
  EXPECT_TRUE(FlagSoon("controls", false));
  const double zoomedAt = Now();
  EXPECT_TRUE(WaitFor([&] { return Now() > zoomedAt + 1; })) << "it plays on, zoomed";
  // The screen shows the zoomed frame once the engine has drawn it.
  json::Value zoomed;
  EXPECT_TRUE(WaitFor([&] {
    zoomed = PageState();
    return std::abs(Average(SquareRuns(zoomed)) / squares - 2.0) < 0.25;
  })) << squares
      << " " << Average(SquareRuns(zoomed));
  EXPECT_TRUE(PageAroundIsGreen(zoomed));
  for (const char* size : {"width", "height"}) {
    EXPECT_EQ(Number(*zoomed.Member("pageSize"), size), Number(*whole.Member("pageSize"), size))
        << "the page grows no " << size;
    EXPECT_EQ(Number(*zoomed.Member("videoRect"), size), Number(*whole.Member("videoRect"), size))
        << "the video's box keeps its " << size;
  }
  EXPECT_EQ(Number(*zoomed.Member("videoRect"), "top"), Number(*whole.Member("videoRect"), "top"));

  // A long drag to the right: the view moves left, as far as the edge.
  const json::Value& box = *zoomed.Member("videoRect");
  const double ratio = PageZoom(zoomed);
  const wxPoint page = frmMain->WbBrwsrVideo->Window()->GetScreenPosition();
  const int x = page.x + static_cast<int>((*Number(box, "left") + 100) * ratio);
  const int y = page.y + static_cast<int>((*Number(box, "top") + 90) * ratio);
  RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1",
           "mousemove", std::to_string(x + 60), std::to_string(y), "mousemove",
           std::to_string(x + 400), std::to_string(y), "mouseup", "1"});
  EXPECT_TRUE(Soon([](const json::Value& s) { return Number(*s.Member("centre"), "x") == 0.25; }))
      << "stopped at the picture's left edge";
  EXPECT_TRUE(PageAroundIsGreen(PageState()));

  Press("h");
  ASSERT_TRUE(FlagSoon("mirrored", true));
  EXPECT_TRUE(Soon([](const json::Value& s) {
    const std::string transform = Text(*s.Member("transform"));
    return transform.rfind("matrix(-2, 0, 0, 2,", 0) == 0;
  }));
  EXPECT_TRUE(PageAroundIsGreen(PageState()));
  Press("shift+z");
  ASSERT_TRUE(NumberSoon("zoom", 1));
  Press("h");
  EXPECT_TRUE(FlagSoon("mirrored", false));
  EXPECT_TRUE(FlagSoon("controls", false)) << "a page without controls gets none";
  EXPECT_TRUE(WaitFor([&] {
    return std::abs(Average(SquareRuns(PageState())) / squares - 1.0) < 0.15;
  })) << squares
      << " " << Average(SquareRuns(PageState()));
}

// The video's box without the script's own transform: where the picture
// stands, as CSS pixels of the page.
std::optional<std::string> UntransformedBox() {
  return Ask(
      "(function () { var v = document.querySelector('video'); var t = v.style.transform;"
      " v.style.transform = 'none'; var r = v.getBoundingClientRect(); v.style.transform = t;"
      " return [r.left, r.top, r.width, r.height].map(Math.round).join(' '); }())");
}

// Zoomed, the picture stands over the video's own place wherever the page
// put it: in the flow, placed by itself, inside a positioned or a
// transformed box, in a scrolled page.
TEST_P(PracticeTest, ACloserLookStandsOverTheVideosOwnPlace) {
  const struct {
    const char* what;
    const char* layout;  // run in the page, before the zoom
  } layouts[] = {
      {"in the flow", ""},
      {"placed by itself",
       "var v = document.querySelector('video'); v.style.position = 'absolute';"
       " v.style.margin = '0'; v.style.left = '12px'; v.style.top = '30px';"},
      {"inside a positioned box",
       "var v = document.querySelector('video'); var d = document.createElement('div');"
       " d.style.cssText = 'position: relative; left: 10px; top: 20px;';"
       " v.style.margin = '0'; v.parentNode.insertBefore(d, v); d.appendChild(v);"},
      {"inside a transformed box",
       "var v = document.querySelector('video'); var d = document.createElement('div');"
       " d.style.cssText = 'transform: translate(14px, 40px);';"
       " v.style.margin = '0'; v.parentNode.insertBefore(d, v); d.appendChild(v);"},
      {"in a scrolled page",
       "var v = document.querySelector('video'); v.style.marginTop = '500px';"
       " document.body.style.height = '3000px'; window.scrollTo(0, 400);"},
  };
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.what);
    // The lesson's page afresh each time.
    ASSERT_TRUE(Choose(kLongTake));
    ASSERT_TRUE(Playing(kQuietTake));
    RunInPage(layout.layout);
    const std::optional<std::string> before = UntransformedBox();
    ASSERT_TRUE(before);
    Press("z");
    ASSERT_TRUE(NumberSoon("zoom", 1.5));
    EXPECT_TRUE(WaitFor([&] { return UntransformedBox() == before; }))
        << "stands at " << UntransformedBox().value_or("?") << ", its place is " << *before;
    // Once the engine has drawn the zoomed frame there.
    EXPECT_TRUE(WaitFor([] { return static_cast<bool>(PageAroundIsGreen(PageState())); }))
        << PageAroundIsGreen(PageState()).message();
    Press("shift+z");
    ASSERT_TRUE(NumberSoon("zoom", 1));
  }
}

// A zoom kept with the lesson is set as the page comes, maybe before the
// video knows its own size: the picture still fills the video's box, which
// is the size the video takes unzoomed.
TEST_P(PracticeTest, ARestoredZoomFitsAVideoThatLearnsItsSizeLate) {
  std::optional<std::string> place;
  {
    ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
    windows.ShowMain();
    ASSERT_TRUE(Playing(kSizeless));
    place = UntransformedBox();
    ASSERT_EQ(place, "16 24 320 180") << "the video's own size, unzoomed";
    Press("z");
    Press("z");
    ASSERT_TRUE(NumberSoon("zoom", 2));
    frmMain->SaveProgress();
  }
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(kSizeless));
  ASSERT_TRUE(NumberSoon("zoom", 2));
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "readyState").value_or(0) >= 2; }));
  EXPECT_TRUE(WaitFor([&] { return UntransformedBox() == place; }))
      << "stands at " << UntransformedBox().value_or("?") << ", its place is " << *place;
  EXPECT_TRUE(WaitFor([] { return static_cast<bool>(PageAroundIsGreen(PageState())); }))
      << PageAroundIsGreen(PageState()).message();
}

// A lesson picked up again on a page whose seeks never say they are done
// (as an engine on a busy machine may not): it plays on all the same.
TEST_P(PracticeTest, APickedUpLessonPlaysOnThoughItsSeekIsNeverTold) {
  {
    ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
    windows.ShowMain();
    ASSERT_TRUE(PlayingFrom(kStall, 20, 20.5));
    frmMain->SaveProgress();
  }
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Choose(kStall));
  ASSERT_TRUE(WaitFor([] { return Now() >= 19; })) << Show(PageState());
  EXPECT_TRUE(WaitFor([] { return Now() >= 22; })) << "it stands: " << Show(PageState());
}

// A page's own looping video (`loop`) takes pause after play after seek,
// as a drilled section or a student's keys give them: the page keeps
// answering, and the video still loops as the page asks. (The engine's own
// way of looping, under load, could lock the page up for good.)
TEST_P(PracticeTest, APagesOwnLoopTakesPausesPlaysAndSeeks) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kQuietTake));
  // From the page's own timer, so that they come between the program's
  // questions and the engine's reports as they may.
  RunInPage(
      "window.__steps = 0; window.__stepper = setInterval(function () {"
      " var v = document.querySelector('video'); var n = window.__steps;"
      " if (n % 3 === 0) { v.pause(); } else if (n % 3 === 1) { v.play(); }"
      " else { v.currentTime = (n * 0.37) % 3; }"
      " if (++window.__steps >= 150) clearInterval(window.__stepper); }, 120)");
  ASSERT_TRUE(WaitFor([] { return RunInPage("window.__steps") == "150"; }, 60000))
      << "the page stands at step " << RunInPage("window.__steps").value_or("(no answer)");
  // Its last step played it.
  ASSERT_TRUE(FlagSoon("paused", false));

  const std::optional<std::string> length = RunInPage("document.querySelector('video').duration");
  ASSERT_TRUE(length);
  const double end = std::stod(*length);
  RunInPage("document.querySelector('video').currentTime = " + json::Number(end - 1.5));
  ASSERT_TRUE(WaitFor([&] { return Now() >= end - 1; })) << Show(PageState());
  EXPECT_TRUE(WaitFor([] { return Now() > 0.5 && Now() < 3; })) << "loops: " << Show(PageState());
  EXPECT_TRUE(FlagSoon("paused", false));
}

// A page whose web process stops answering for good (here a script that
// never ends; a stuck media player leaves it the same) is started again:
// the lesson's page comes back and picks up where it was.
TEST_P(PracticeTest, APageThatAnswersNothingIsStartedAgain) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kLongTake, 12, 12.5));
  frmMain->WbBrwsrVideo->RunScript("for (;;) {}", [](std::optional<std::string>) {});
  bool answered = false;
  frmMain->WbBrwsrVideo->RunScript("0",
                                   [&answered](std::optional<std::string>) { answered = true; });
  ASSERT_FALSE(WaitFor([&] { return answered; }, 5000)) << "the page is stuck";
  EXPECT_TRUE(WaitFor(
      [] {
        const json::Value state = PageState();
        return Flag(state, "restored") && Number(state, "currentTime").value_or(0) >= 12;
      },
      120000))
      << Show(PageState());
  EXPECT_TRUE(FlagSoon("paused", false));
}

// A page's alert() holds its web process until the student answers it:
// that is no lock-up, and the page is not started again however long the
// box waits (it was, 20 s on, and again, while the box waited).
TEST_P(PracticeTest, APagesAlertWaitsForTheStudent) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kLongTake, 12, 12.5));
  frmMain->WbBrwsrVideo->RunScript("alert('Welcome'); document.title = 'answered'",
                                   [](std::optional<std::string>) {});
  bool answered = false;
  frmMain->WbBrwsrVideo->RunScript("0",
                                   [&answered](std::optional<std::string>) { answered = true; });
  ASSERT_FALSE(WaitFor([&] { return answered; }, 3000)) << "the box holds the page";
  // Past the time after which a process that answers nothing is ended, and
  // a question more.
  EXPECT_FALSE(WaitFor([&] { return answered; }, 30000)) << "the box was answered by no one";
  frmMain->WbBrwsrVideo->Window()->SetFocus();
  RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
  RunTool({"xdotool", "key", "Return"});
  EXPECT_TRUE(WaitFor([&] { return answered; }, 30000)) << "the box is gone";
  EXPECT_EQ(RunInPage("document.title"), "answered") << "the same page, never loaded anew";
}

// A loop whose end is the video's end plays again and again, not once.
TEST_P(PracticeTest, ALoopToTheVideosEndPlaysAgain) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(PlayingFrom(kLongTake, 37, 37.2));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopStart").has_value(); }));
  // Its end marked where the video has ended.
  ASSERT_TRUE(Soon([](const json::Value& s) { return Flag(s, "ended"); }));
  Press("l");
  ASSERT_TRUE(Soon([](const json::Value& s) { return Number(s, "loopEnd").has_value(); }));
  int passes = 0;
  double before = Now();
  ASSERT_TRUE(WaitFor([&] {
    const double at = Now();
    if (at < before - 1) ++passes;
    before = at;
    return passes >= 2;
  })) << Show(PageState());
}

// Typing in a page's own fields, in its light DOM and inside a shadow root,
// moves nothing: the keys are the field's.
TEST_P(PracticeTest, TypingInThePagesFieldsMovesNothing) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kFields));
  const bool shadowRoots =
      RunInPage("String(!!document.getElementById('host').shadowRoot)") == "true";
  // (The page's own script runs before what IE 11 lacks is taken away, so
  // it has its shadow root on both paths; the practice script, without the
  // event's path there, finds the field through the focus.)
  ASSERT_TRUE(shadowRoots);
  const char* fields[] = {"document.getElementById('light')",
                          "document.getElementById('host').shadowRoot.getElementById('shadowed')"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(fields[i]);
    frmMain->WbBrwsrVideo->Window()->SetFocus();
    RunInPage(std::string(fields[i]) + ".focus()");
    RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
    RunTool({"xdotool", "type", "--delay", "40", "lhz"});
    ASSERT_TRUE(WaitFor([&] { return RunInPage(std::string(fields[i]) + ".value") == "lhz"; }))
        << RunInPage(std::string(fields[i]) + ".value").value_or("?");
    const json::Value state = PageState();
    EXPECT_TRUE(state.Member("loopStart")->IsNull()) << Show(state);
    EXPECT_FALSE(Flag(state, "mirrored")) << Show(state);
    EXPECT_EQ(Number(state, "zoom"), 1.0) << Show(state);
  }
}

// With Caps Lock on, a letter is the small letter's key: z looks closer, it
// does not go back to the whole picture (Shift+Z).
TEST_P(PracticeTest, CapsLockIsNoShift) {
  ProgramWindows windows(COURSEWARE_PRACTICE_COURSE);
  windows.ShowMain();
  ASSERT_TRUE(Playing(kQuietTake));
  frmMain->WbBrwsrVideo->Window()->SetFocus();
  RunInPage("document.body.tabIndex = -1; document.body.focus()");
  RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
  RunTool({"xdotool", "key", "Caps_Lock"});
  RunTool({"xdotool", "key", "z"});
  RunTool({"xdotool", "key", "Caps_Lock"});
  EXPECT_TRUE(NumberSoon("zoom", 1.5));
}

INSTANTIATE_TEST_SUITE_P(Engines, PracticeTest,
                         ::testing::Values(Engine::kWebKit, Engine::kWindows),
                         [](const ::testing::TestParamInfo<Engine>& engine) {
                           return std::string(EngineName(engine.param));
                         });

}  // namespace
}  // namespace corvanta::testing
