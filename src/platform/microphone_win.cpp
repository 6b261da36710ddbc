// The microphone through waveIn: Windows' default recording device (under
// Wine, the desktop's PulseAudio source), 48 kHz mono 16-bit, in pieces of
// 20 ms handed back as floats on the thread that waits for them.
#include <windows.h>
// (After windows.h, whose types it uses.)
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/microphone.h"

namespace corvanta::platform {
namespace {

constexpr int kPieceSamples = kMicrophoneRate / 50;
constexpr int kPieces = 8;

class WaveInMicrophone final : public Microphone {
 public:
  ~WaveInMicrophone() override { Close(); }

  std::string Open(OnSamples onSamples, std::string& detail) override {
    Close();
    if (waveInGetNumDevs() == 0) {
      detail = "no recording device";
      return kNoMicrophone;
    }
    ready_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kMicrophoneRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kMicrophoneRate * 2;
    const MMRESULT opened = waveInOpen(&device_, WAVE_MAPPER, &format,
                                       reinterpret_cast<DWORD_PTR>(ready_), 0, CALLBACK_EVENT);
    if (opened != MMSYSERR_NOERROR) {
      detail = "waveInOpen failed (" + std::to_string(opened) + ")";
      device_ = nullptr;
      CloseHandle(ready_);
      ready_ = nullptr;
      return kNoMicrophone;
    }
    onSamples_ = std::move(onSamples);
    for (int i = 0; i < kPieces; ++i) {
      buffers_[i].assign(kPieceSamples, 0);
      headers_[i] = WAVEHDR{};
      headers_[i].lpData = reinterpret_cast<LPSTR>(buffers_[i].data());
      headers_[i].dwBufferLength = kPieceSamples * 2;
      waveInPrepareHeader(device_, &headers_[i], sizeof(WAVEHDR));
      waveInAddBuffer(device_, &headers_[i], sizeof(WAVEHDR));
    }
    running_ = true;
    if (waveInStart(device_) != MMSYSERR_NOERROR) {
      detail = "waveInStart failed";
      Close();
      return kNoMicrophone;
    }
    waiter_ = std::thread([this] { Wait(); });
    return "";
  }

  void Close() override {
    if (device_ == nullptr) return;
    running_ = false;
    waveInReset(device_);
    if (ready_ != nullptr) SetEvent(ready_);
    if (waiter_.joinable()) waiter_.join();
    for (WAVEHDR& header : headers_) {
      if (header.lpData != nullptr) waveInUnprepareHeader(device_, &header, sizeof(WAVEHDR));
      header = WAVEHDR{};
    }
    waveInClose(device_);
    device_ = nullptr;
    CloseHandle(ready_);
    ready_ = nullptr;
    onSamples_ = nullptr;
  }

  bool IsOpen() const override { return device_ != nullptr; }

 private:
  void Wait() {
    std::vector<float> samples;
    int next = 0;
    while (running_) {
      WaitForSingleObject(ready_, 100);
      // The pieces come back in the order they were given.
      while (running_ && (headers_[next].dwFlags & WHDR_DONE)) {
        WAVEHDR& header = headers_[next];
        const std::size_t count = header.dwBytesRecorded / 2;
        samples.resize(count);
        for (std::size_t i = 0; i < count; ++i) samples[i] = buffers_[next][i] / 32768.0f;
        // (The device's own position is not worth more than this: a piece
        // is handed back as soon as it is full.)
        const std::int64_t heard =
            SteadyNow() - static_cast<std::int64_t>(count) * 1'000'000 / kMicrophoneRate;
        if (onSamples_ && count > 0) onSamples_(samples, heard);
        header.dwFlags &= ~WHDR_DONE;
        header.dwBytesRecorded = 0;
        waveInAddBuffer(device_, &header, sizeof(WAVEHDR));
        next = (next + 1) % kPieces;
      }
    }
  }

  HWAVEIN device_ = nullptr;
  HANDLE ready_ = nullptr;
  std::array<std::vector<std::int16_t>, kPieces> buffers_;
  std::array<WAVEHDR, kPieces> headers_{};
  std::atomic<bool> running_{false};
  std::thread waiter_;
  OnSamples onSamples_;
};

}  // namespace

std::unique_ptr<Microphone> SystemMicrophone() { return std::make_unique<WaveInMicrophone>(); }

}  // namespace corvanta::platform
