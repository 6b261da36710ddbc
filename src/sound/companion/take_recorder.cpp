#include "sound_companion/take_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"

namespace corvanta {
namespace {

constexpr int kCheckEveryMs = 50;
// Sound kept while a take waits for its pass: more than a pass's start can
// be told late by (Windows' engine is asked for its reports four times a
// second), less than a burden.
constexpr std::int64_t kKeptWhileWaitingUs = 3'000'000;
constexpr double kRate = platform::kMicrophoneRate;

}  // namespace

TakeRecorder::TakeRecorder(MakeMicrophone makeMicrophone)
    : makeMicrophone_(std::move(makeMicrophone)) {
  timer_.SetOwner(&timers_);
  timers_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Check(); });
}

TakeRecorder::~TakeRecorder() { Cancel(); }

std::string TakeRecorder::Arm() {
  Cancel();
  microphone_ = makeMicrophone_();
  std::string detail;
  const std::string failure =
      microphone_ == nullptr
          ? std::string(platform::kNoMicrophone)
          : microphone_->Open([this](std::span<const float> samples,
                                     platform::HeardAt at) { Heard(samples, at); },
                              detail);
  if (!failure.empty()) microphone_.reset();
  return failure;
}

std::string TakeRecorder::Begin(const std::string& path, std::int64_t fromUs, double seconds,
                                bool byHand, std::function<void(const Result&)> ended) {
  if (!microphone_) return platform::kNoMicrophone;
  std::string error;
  auto writer = takes::WavWriter::Create(path, {.rate = platform::kMicrophoneRate}, error);
  if (!writer) return error;
  path_ = path;
  ended_ = std::move(ended);
  {
    std::lock_guard lock(mutex_);
    writer_ = std::move(writer);
    fromUs_ = fromUs;
    wanted_ = static_cast<std::uint64_t>(std::llround(std::clamp(seconds, 0.0, 86400.0) * kRate));
    written_ = 0;
    done_ = false;
    cut_ = false;
    byHand_ = byHand;
    writeError_.clear();
    for (const Piece& piece : waiting_) WriteOf(piece);
    waiting_.clear();
  }
  timer_.Start(kCheckEveryMs);
  return "";
}

void TakeRecorder::End() {
  std::lock_guard lock(mutex_);
  if (writer_) done_ = true;
}

void TakeRecorder::Cancel() {
  timer_.Stop();
  Close();
  std::unique_ptr<takes::WavWriter> writer;
  {
    std::lock_guard lock(mutex_);
    writer = std::move(writer_);
    waiting_.clear();
  }
  if (writer) {
    writer->Finish();
    platform::RemoveFile(path_);
  }
  ended_ = nullptr;
}

void TakeRecorder::Close() {
  if (microphone_) microphone_->Close();
  microphone_.reset();
}

void TakeRecorder::Heard(std::span<const float> samples, platform::HeardAt at) {
  std::lock_guard lock(mutex_);
  Piece piece{.samples = std::vector<float>(samples.begin(), samples.end()), .at = at};
  if (writer_) {
    WriteOf(piece);
    return;
  }
  waiting_.push_back(std::move(piece));
  while (!waiting_.empty() && at - waiting_.front().at > kKeptWhileWaitingUs) {
    waiting_.pop_front();
  }
}

void TakeRecorder::WriteOf(const Piece& piece) {
  if (done_ || !writer_) return;
  // The first sample of the take is the one heard at its start: `late`
  // samples into the piece (before it, when negative).
  const std::int64_t late = (fromUs_ - piece.at) * platform::kMicrophoneRate / 1'000'000;
  const auto size = static_cast<std::int64_t>(piece.samples.size());
  const auto first = static_cast<std::size_t>(std::clamp<std::int64_t>(late, 0, size));
  // A piece heard after the start with a gap before it (the sound system
  // dropped some): the gap stays silent, so the rest stays in its place.
  if (written_ == 0 && late < 0) {
    const auto gap = std::min<std::uint64_t>(static_cast<std::uint64_t>(-late), wanted_);
    const std::vector<float> silence(gap, 0.0f);
    if (gap > 0 && writeError_.empty()) writeError_ = writer_->Write(silence);
    written_ += gap;
  }
  const std::uint64_t room = wanted_ > written_ ? wanted_ - written_ : 0;
  const auto count =
      static_cast<std::size_t>(std::min<std::uint64_t>(room, piece.samples.size() - first));
  if (count > 0 && writeError_.empty()) {
    writeError_ = writer_->Write(std::span(piece.samples).subspan(first, count));
  }
  written_ += count;
  if (written_ >= wanted_) {
    done_ = true;
    cut_ = byHand_;
  }
}

void TakeRecorder::Check() {
  std::unique_ptr<takes::WavWriter> writer;
  Result result;
  {
    std::lock_guard lock(mutex_);
    if (!done_ || !writer_) return;
    writer = std::move(writer_);
    result.error = writeError_;
    result.cut = cut_;
  }
  timer_.Stop();
  Close();
  const std::string finished = writer->Finish();
  if (result.error.empty()) result.error = finished;
  result.seconds = writer->Seconds();
  result.bytes = writer->Bytes();
  if (!result.error.empty()) platform::RemoveFile(path_);
  auto ended = std::move(ended_);
  ended_ = nullptr;
  if (ended) ended(result);
}

}  // namespace corvanta
