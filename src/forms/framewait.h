#pragma once

#include <wx/timer.h>
#include <wx/toplevel.h>

#include <chrono>
#include <functional>

namespace corvanta::forms {

// Calls back once the desktop has framed a window just shown and the toolkit
// has taken the frame in: under X11 the window manager frames and places a
// window some time after it is mapped, and only then are its outer size and
// place the desktop's. It looks every kPollMs, and calls back after kWaitMs
// at the latest. A student can move the window only once it is framed, so
// nothing done in the call back undoes the student's work.
class FrameWait {
 public:
  FrameWait(wxTopLevelWindow* window, std::function<void()> framed);

  void Start();  // after the window is shown
  void Cancel();
  bool Waiting() const { return timer_.IsRunning(); }

  static constexpr int kPollMs = 40;
  static constexpr int kWaitMs = 10000;

 private:
  void Look();

  wxTopLevelWindow* window_;
  std::function<void()> framed_;
  wxTimer timer_;
  std::chrono::steady_clock::time_point since_;
};

}  // namespace corvanta::forms
