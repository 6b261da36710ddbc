// The microphone through WASAPI: Windows' default recording device (under
// Wine, the desktop's PulseAudio source), shared, 48 kHz mono float, handed
// back on a thread of its own as the device's event says a packet is
// there. Each packet comes with its place in the stream and the moment the
// device took its first sample, so a take lines up however long the sound
// takes to come through: waveIn, tried first, hands its pieces back late
// by as much as the system buffers, and tells nothing of it.
#include <windows.h>
// (After windows.h, whose types they use.)
#include <audioclient.h>
#include <mmdeviceapi.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/microphone.h"
#include "platform/stream_clock.h"

namespace corvanta::platform {
namespace {

// Released at the end of the scope it was taken in.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p_ != nullptr) p_->Release();
  }
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

std::string Failed(const char* what, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(result));
  return std::string(what) + " failed (0x" + code + ")";
}

// The performance counter's now, in the 100 ns units WASAPI gives its
// packets' moments in.
std::int64_t CounterNow() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<std::int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<std::int64_t>(now.QuadPart / frequency * 10'000'000 +
                                   now.QuadPart % frequency * 10'000'000 / frequency);
}

class WasapiMicrophone final : public Microphone {
 public:
  ~WasapiMicrophone() override { Close(); }

  std::string Open(OnSamples onSamples, std::string& detail) override {
    Close();
    onSamples_ = std::move(onSamples);
    running_ = true;
    std::promise<std::string> started;
    std::future<std::string> why = started.get_future();
    thread_ = std::thread([this, &started] { Run(started); });
    detail = why.get();
    if (detail.empty()) return "";
    thread_.join();
    running_ = false;
    onSamples_ = nullptr;
    return kNoMicrophone;
  }

  void Close() override {
    if (!thread_.joinable()) return;
    running_ = false;
    thread_.join();
    onSamples_ = nullptr;
  }

  bool IsOpen() const override { return thread_.joinable() && running_; }

 private:
  // Every call to the device on this one thread, from start to end.
  void Run(std::promise<std::string>& started) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
      HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
      ComPtr<IAudioClient> client;
      ComPtr<IAudioCaptureClient> capture;
      const std::string why = Start(ready, client, capture);
      started.set_value(why);
      if (why.empty()) {
        Capture(ready, capture);
        client->Stop();
      }
      CloseHandle(ready);
    }
    if (SUCCEEDED(com)) CoUninitialize();
  }

  std::string Start(HANDLE ready, ComPtr<IAudioClient>& client,
                    ComPtr<IAudioCaptureClient>& capture) {
    ComPtr<IMMDeviceEnumerator> devices;
    HRESULT result =
        CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                         __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(devices.Out()));
    if (FAILED(result)) return Failed("the device list", result);
    ComPtr<IMMDevice> device;
    result = devices->GetDefaultAudioEndpoint(eCapture, eConsole, device.Out());
    if (result == static_cast<HRESULT>(0x80070490)) return "no recording device";  // not found
    if (FAILED(result)) return Failed("the default recording device", result);
    result = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                              reinterpret_cast<void**>(client.Out()));
    if (FAILED(result)) return Failed("the recording device", result);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    format.nChannels = 1;
    format.nSamplesPerSec = kMicrophoneRate;
    format.wBitsPerSample = 32;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = kMicrophoneRate * 4;
    // 20 ms a packet; the system converts from the device's own format
    // where it can, and where it cannot say so, the format is asked as is.
    constexpr REFERENCE_TIME kBuffer = 200'000;
    const DWORD flags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK;
    result = client->Initialize(
        AUDCLNT_SHAREMODE_SHARED,
        flags | AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY,
        kBuffer, 0, &format, nullptr);
    if (result == E_INVALIDARG) {
      result = client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, kBuffer, 0, &format, nullptr);
    }
    if (FAILED(result)) return Failed("the recording format", result);
    if (FAILED(result = client->SetEventHandle(ready))) return Failed("the device's event", result);
    result =
        client->GetService(__uuidof(IAudioCaptureClient), reinterpret_cast<void**>(capture.Out()));
    if (FAILED(result)) return Failed("the recording service", result);
    if (FAILED(result = client->Start())) return Failed("starting to record", result);
    return "";
  }

  void Capture(HANDLE ready, ComPtr<IAudioCaptureClient>& capture) {
    std::vector<float> silence;
    StreamClock clock(kMicrophoneRate);
    while (running_) {
      WaitForSingleObject(ready, 100);
      for (;;) {
        BYTE* data = nullptr;
        UINT32 frames = 0;
        DWORD flags = 0;
        UINT64 devicePosition = 0;
        UINT64 counterAt = 0;
        if (capture->GetBuffer(&data, &frames, &flags, &devicePosition, &counterAt) != S_OK) break;
        const std::int64_t steadyNow = SteadyNow();
        // The device's moment for the packet's first sample, moved onto
        // the steady clock by how long ago it was; without one, as long
        // before now as the packet lasts. Laid along the device's place,
        // so the packets' own lateness does not shake it.
        std::int64_t told =
            steadyNow - static_cast<std::int64_t>(frames) * 1'000'000 / kMicrophoneRate;
        if (counterAt != 0 && !(flags & AUDCLNT_BUFFERFLAGS_TIMESTAMP_ERROR)) {
          const std::int64_t ago = (CounterNow() - static_cast<std::int64_t>(counterAt)) / 10;
          if (ago >= 0 && ago < 10'000'000) told = steadyNow - ago;
        }
        const std::int64_t heard = clock.HeardAt(static_cast<std::int64_t>(devicePosition), told);
        std::span<const float> samples(reinterpret_cast<const float*>(data), frames);
        if (flags & AUDCLNT_BUFFERFLAGS_SILENT) {
          silence.assign(frames, 0.0f);
          samples = silence;
        }
        if (onSamples_ && frames > 0) onSamples_(samples, heard);
        capture->ReleaseBuffer(frames);
      }
    }
  }

  std::thread thread_;
  std::atomic<bool> running_{false};
  OnSamples onSamples_;
};

}  // namespace

std::unique_ptr<Microphone> SystemMicrophone() { return std::make_unique<WasapiMicrophone>(); }

}  // namespace corvanta::platform
