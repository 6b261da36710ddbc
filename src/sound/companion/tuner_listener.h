#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/microphone.h"
#include "tuner/pitch.h"
#include "tuner/tuning.h"
#include "tuner/view.h"

namespace corvanta {

// Listens for the tuner: the microphone is open from Start() to Stop()
// (or the listener's end) and never otherwise. Its sound is read on the
// microphone's thread; what the tuner shows is handed to `shown` on the
// window's thread, ten times a second, whenever it changes.
class TunerListener {
 public:
  using MakeMicrophone = std::function<std::unique_ptr<platform::Microphone>()>;
  explicit TunerListener(MakeMicrophone makeMicrophone = platform::SystemMicrophone);
  ~TunerListener();
  TunerListener(const TunerListener&) = delete;
  TunerListener& operator=(const TunerListener&) = delete;

  // "" when it listens; otherwise what the student reads (no microphone).
  std::string Start(const tuner::Tuning& tuning, std::function<void(const tuner::View&)> shown);
  void Stop();
  bool Listening() const { return microphone_ != nullptr; }

 private:
  void Tell();

  MakeMicrophone makeMicrophone_;
  std::unique_ptr<platform::Microphone> microphone_;
  tuner::Tuning tuning_ = tuner::kStandardTuning;
  std::function<void(const tuner::View&)> shown_;
  std::optional<tuner::View> told_;
  std::mutex mutex_;
  std::unique_ptr<tuner::PitchTracker> tracker_;  // guarded by mutex_
  std::optional<tuner::Pitch> reading_;           // guarded by mutex_
  wxEvtHandler timers_;
  wxTimer timer_;
};

}  // namespace corvanta
