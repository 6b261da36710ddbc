// The end of the user's logon, as Windows tells the program's main window:
// asked whether it may end, the program agrees and goes on (another program
// may still call the end off); when the logon does end, the program's
// handler runs before the message returns.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "event_wait.h"
#include "forms/desktop_session.h"

namespace {

using corvanta::testing::WaitFor;

TEST(SessionEndTest, AgreesToTheQuestionAndActsOnTheEnd) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "session end");
  frame->Show();
  wxTheApp->SetTopWindow(frame);
  ASSERT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }));
  int ends = 0;
  corvanta::forms::OnSessionEnd([&ends] { ++ends; });
  const HWND window = frame->GetHWND();

  EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(frame->IsShown()) << "nothing is closed on the question";
  SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  EXPECT_EQ(ends, 0) << "the end was called off";
  SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(ends, 1) << "before the message returns";

  wxTheApp->SetTopWindow(nullptr);
  frame->Destroy();
}

}  // namespace
