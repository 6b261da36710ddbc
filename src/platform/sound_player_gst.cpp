// Takes played through GStreamer's playbin, to the desktop's default sink.
#include <gst/gst.h>

#include "platform/sound_player.h"

namespace corvanta::platform {
namespace {

// playbin_ is null whenever nothing is loaded; otherwise it is the one pipeline this object owns,
// and Stop gives it up.
class GstSoundPlayer final : public SoundPlayer {
 public:
  ~GstSoundPlayer() override { Stop(); }

  std::string Play(const std::string& path) override {
    // Without this, the assignment to playbin_ below would lose the old pipeline, still playing.
    Stop();
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      const std::string why = error != nullptr && error->message != nullptr ? error->message : "";
      if (error != nullptr) g_error_free(error);
      return "no sound system (" + why + ")";
    }
    playbin_ = gst_element_factory_make("playbin", nullptr);
    if (playbin_ == nullptr) return "no sound player (GStreamer's playbin)";
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    if (uri == nullptr) {
      Stop();
      return "no such file";
    }
    // Sound only: a take has no picture, and nothing is to open a window.
    g_object_set(playbin_, "uri", uri, "flags", 0x2 /* audio */, nullptr);
    g_free(uri);
    // Only an outright failure counts as one: a change still under way also returns "", so the
    // sound may begin a little after Play returns.
    if (gst_element_set_state(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      Stop();
      return "it cannot be played";
    }
    return "";
  }

  void Stop() override {
    if (playbin_ == nullptr) return;
    // GStreamer wants an element back in the NULL state before its last reference goes, so the
    // order of these two calls matters.
    gst_element_set_state(playbin_, GST_STATE_NULL);
    gst_object_unref(playbin_);
    playbin_ = nullptr;
  }

 private:
  GstElement* playbin_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundPlayer> SystemSoundPlayer() { return std::make_unique<GstSoundPlayer>(); }

}  // namespace corvanta::platform
