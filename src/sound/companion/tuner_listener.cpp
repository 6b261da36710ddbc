/*
 * Carries sound from a microphone to a callback that shows what the tuner hears. Samples arrive in
 * the lambda given to Open(), which feeds the tracker and leaves the latest pitch in reading_. A
 * timer runs Tell(), which copies that pitch, makes a view of it and calls shown_. The two sides
 * share only tracker_ and reading_, both under mutex_.
 */
#include "sound_companion/tuner_listener.h"

namespace corvanta {
namespace {

constexpr int kTellEveryMs = 100;

}  // namespace

TunerListener::TunerListener(MakeMicrophone makeMicrophone)
    : makeMicrophone_(std::move(makeMicrophone)) {
  timer_.SetOwner(&timers_);
  timers_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tell(); });
}

TunerListener::~TunerListener() { Stop(); }

std::string TunerListener::Start(const tuner::Tuning& tuning,
                                 std::function<void(const tuner::View&)> shown) {
  Stop();
  tuning_ = tuning;
  shown_ = std::move(shown);
  {
    std::lock_guard lock(mutex_);
    tracker_ = std::make_unique<tuner::PitchTracker>(platform::kMicrophoneRate);
    // A pitch left from an earlier session would otherwise appear in the first view.
    reading_.reset();
  }
  microphone_ = makeMicrophone_();
  std::string detail;
  const std::string failure = microphone_ == nullptr
                                  ? std::string(platform::kNoMicrophone)
                                  : microphone_->Open(
                                        [this](std::span<const float> samples, platform::HeardAt) {
                                          std::lock_guard lock(mutex_);
                                          if (tracker_ && tracker_->Feed(samples))
                                            reading_ = tracker_->Reading();
                                        },
                                        detail);
  if (!failure.empty()) {
    microphone_.reset();
    shown_ = nullptr;
    return failure;
  }
  // With told_ empty the comparison in Tell() cannot match, so the new callback gets a view at
  // once instead of after the first tick.
  told_.reset();
  Tell();
  timer_.Start(kTellEveryMs);
  return "";
}

void TunerListener::Stop() {
  timer_.Stop();
  // Closed before the tracker goes: no sound comes after.
  if (microphone_) microphone_->Close();
  microphone_.reset();
  shown_ = nullptr;
  std::lock_guard lock(mutex_);
  tracker_.reset();
}

void TunerListener::Tell() {
  if (!shown_) return;
  std::optional<tuner::Pitch> reading;
  {
    // Held only for the copy, so the sound callback does not wait while the view is made and
    // shown.
    std::lock_guard lock(mutex_);
    reading = reading_;
  }
  const tuner::View view = tuner::ViewOf(reading, tuning_);
  if (told_ == view) return;
  told_ = view;
  shown_(view);
}

}  // namespace corvanta
