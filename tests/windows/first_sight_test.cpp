// The Windows toolkit layer's window events, in a real message loop under
// Wine: work that waits for the first sight of a window comes once the
// window is shown, whether it was asked for before the show or after it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "event_wait.h"
#include "forms/frames.h"

namespace {

using corvanta::testing::WaitFor;

TEST(AfterFirstSightTest, ComesWhenTheWindowIsShownLater) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "first sight");
  int calls = 0;
  corvanta::forms::AfterFirstSight(frame, [&calls] { ++calls; });
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(calls, 0) << "not before the window is shown";
  frame->Show();
  EXPECT_TRUE(WaitFor([&calls] { return calls > 0; }));
  frame->Hide();
  frame->Show();
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(calls, 1) << "once";
  frame->Destroy();
}

// The application shows the main window first and then asks: the show
// event has gone by then.
TEST(AfterFirstSightTest, ComesForAWindowAlreadyShown) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "first sight");
  frame->Show();
  int calls = 0;
  corvanta::forms::AfterFirstSight(frame, [&calls] { ++calls; });
  EXPECT_TRUE(WaitFor([&calls] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  frame->Destroy();
}

}  // namespace
