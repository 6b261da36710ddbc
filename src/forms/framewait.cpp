/*
 * Polls a shown window by timer until the desktop's frame equals the window's own rectangle or the
 * wait runs out, then calls back.
 */
#include "forms/framewait.h"

#include "forms/frames.h"

namespace corvanta::forms {

FrameWait::FrameWait(wxTopLevelWindow* window, std::function<void()> framed)
    : window_(window), framed_(std::move(framed)) {
  timer_.SetOwner(window_);
  window_->Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { Look(); }, timer_.GetId());
}

void FrameWait::Start() {
  since_ = std::chrono::steady_clock::now();
  timer_.Start(kPollMs);
  // Looks at once, so framed_ may run before Start returns.
  Look();
}

void FrameWait::Cancel() { timer_.Stop(); }

void FrameWait::Look() {
  if (!timer_.IsRunning()) return;
  const std::optional<wxRect> frame = DesktopFrame(window_);
  if ((!frame || *frame != window_->GetRect()) &&
      std::chrono::steady_clock::now() - since_ < std::chrono::milliseconds(kWaitMs)) {
    return;
  }
  // Stopped first, so Waiting() is already false inside framed_.
  timer_.Stop();
  framed_();
}

}  // namespace corvanta::forms
