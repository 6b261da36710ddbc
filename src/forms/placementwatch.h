#pragma once

#include <wx/timer.h>
#include <wx/toplevel.h>

#include <chrono>
#include <functional>

namespace corvanta::forms {

// Keeps a window where the program puts it while the desktop settles it.
// Under X11 the window manager frames and places a window some time after it
// is mapped, and may move it on the way; after the first show, until the
// window has been left alone for `settleMs`, the placement is made again
// whenever the window is moved or resized.
class PlacementWatch {
 public:
  PlacementWatch(wxTopLevelWindow* window, std::function<void()> place, int settleMs = 1500);

 private:
  void Reapply();

  wxTopLevelWindow* window_;
  std::function<void()> place_;
  int settleMs_;
  wxTimer timer_;
  bool placing_ = false;
  bool shownOnce_ = false;
  std::chrono::steady_clock::time_point shownAt_;
};

}  // namespace corvanta::forms
