#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/microphone.h"
#include "takes/wav.h"

namespace corvanta {

// Records a take from the microphone. Armed, the microphone opens and the
// last few seconds of its sound are kept while the take waits for its
// pass; begun, the sound from the moment the pass began (on the steady
// clock, as the microphone's own times tell each sample) goes to the
// take's file for the pass's length, or until it is ended by hand; then the
// file is finished, the microphone closed, and the end told on the
// window's thread. The microphone is open only from Arm() to the end.
class TakeRecorder {
 public:
  struct Result {
    std::string error;  // "" when the file is whole
    double seconds = 0;
    std::int64_t bytes = 0;
    bool cut = false;  // ended at its longest (a take by hand)
  };
  using MakeMicrophone = std::function<std::unique_ptr<platform::Microphone>()>;
  explicit TakeRecorder(MakeMicrophone makeMicrophone = platform::SystemMicrophone);
  ~TakeRecorder();
  TakeRecorder(const TakeRecorder&) = delete;
  TakeRecorder& operator=(const TakeRecorder&) = delete;

  // Opens the microphone: "" when it hears, or what the student reads.
  std::string Arm();
  // Records into the new file `path` from `fromUs` (steady clock, in
  // microseconds) for `seconds` (a take by hand: at most that long);
  // `ended` is told once it is done. "" when it records, or why not (the
  // file could not be made).
  std::string Begin(const std::string& path, std::int64_t fromUs, double seconds, bool byHand,
                    std::function<void(const Result&)> ended);
  // A take by hand ends now, and is kept.
  void End();
  // Whatever was armed or recording is dropped (its file removed), and the
  // microphone closed.
  void Cancel();

  bool Armed() const { return microphone_ != nullptr; }
  bool Recording() const { return ended_ != nullptr; }

 private:
  struct Piece {
    std::vector<float> samples;
    platform::HeardAt at = 0;
  };
  void Heard(std::span<const float> samples, platform::HeardAt at);
  // Writes what of `piece` lies in the take (under mutex_).
  void WriteOf(const Piece& piece);
  void Check();
  void Close();

  MakeMicrophone makeMicrophone_;
  std::unique_ptr<platform::Microphone> microphone_;
  std::function<void(const Result&)> ended_;
  std::string path_;
  std::mutex mutex_;
  // Guarded by mutex_:
  std::deque<Piece> waiting_;  // the last seconds heard, before the take begins
  std::unique_ptr<takes::WavWriter> writer_;
  std::int64_t fromUs_ = 0;
  std::uint64_t wanted_ = 0;  // samples
  std::uint64_t written_ = 0;
  bool done_ = false;
  bool cut_ = false;
  bool byHand_ = false;
  std::string writeError_;
  wxEvtHandler timers_;
  wxTimer timer_;
};

}  // namespace corvanta
