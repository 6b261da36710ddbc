// Takes played with PlaySound, to Windows' default output.
#include <windows.h>
// (After windows.h, whose types it uses.)
#include <mmsystem.h>

#include "platform/sound_player.h"
#include "platform/wide.h"

namespace corvanta::platform {
namespace {

class WindowsSoundPlayer final : public SoundPlayer {
 public:
  ~WindowsSoundPlayer() override { Stop(); }

  std::string Play(const std::string& path) override {
    Stop();
    const std::wstring wide = Widen(path);
    if (!PlaySoundW(wide.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) {
      return "it cannot be played";
    }
    playing_ = true;
    return "";
  }

  void Stop() override {
    if (!playing_) return;
    PlaySoundW(nullptr, nullptr, 0);
    playing_ = false;
  }

 private:
  bool playing_ = false;
};

}  // namespace

std::unique_ptr<SoundPlayer> SystemSoundPlayer() { return std::make_unique<WindowsSoundPlayer>(); }

}  // namespace corvanta::platform
