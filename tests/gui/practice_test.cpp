// The practice companion in the real main window: keys pressed while the
// lesson list has the focus reach the lesson's video, read back through
// the page view's own script results.
#include <gtest/gtest.h>
#include <wx/dataview.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/practice_page.h"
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

void Press(const std::string& key) {
  RunTool({"xdotool", "windowactivate", "--sync", XWindowId(frmMain)});
  RunTool({"xdotool", "key", "--clearmodifiers", key});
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
  EXPECT_TRUE(StateHas("\"transform\":\"matrix(-1, 0, 0, 1, 0, 0)\"")) << PageState();
  Press("h");
  EXPECT_TRUE(StateHas("\"transform\":\"none\"")) << PageState();

  // The loop: marked twice, a second apart while the video plays, then
  // held between its marks; a third press clears it.
  Press("0");
  if (PageState().find("\"paused\":true") != std::string::npos) Press("k");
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

}  // namespace
}  // namespace corvanta::testing
