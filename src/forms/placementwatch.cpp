#include "forms/placementwatch.h"

namespace corvanta::forms {

PlacementWatch::PlacementWatch(wxTopLevelWindow* window, std::function<void()> place, int settleMs)
    : window_(window), place_(std::move(place)), settleMs_(settleMs) {
  window_->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown() || shownOnce_) return;
    shownOnce_ = true;
    shownAt_ = std::chrono::steady_clock::now();
    timer_.StartOnce(settleMs_);
  });
  auto moved = [this](wxEvent& event) {
    event.Skip();
    if (!timer_.IsRunning() || !window_->IsShownOnScreen()) return;
    Reapply();
    // A busy desktop may frame and place the window late, in several
    // steps: the watch lasts until the window has been left alone a while.
    // A desktop that keeps moving the window back is given up on in the end.
    if (!placing_ && std::chrono::steady_clock::now() - shownAt_ < std::chrono::seconds(4)) {
      timer_.StartOnce(settleMs_);
    }
  };
  window_->Bind(wxEVT_MOVE, moved);
  window_->Bind(wxEVT_SIZE, moved);
  window_->Bind(wxEVT_ACTIVATE, moved);
  timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Reapply(); });
}

void PlacementWatch::Reapply() {
  if (placing_) return;  // our own move reports back
  placing_ = true;
  place_();
  placing_ = false;
}

}  // namespace corvanta::forms
