// The microphone through GStreamer: the desktop's default source (PulseAudio
// or PipeWire's, else ALSA's), converted to 48 kHz mono floats.
#include <gst/app/gstappsink.h>
#include <gst/base/gstbasesrc.h>
#include <gst/gst.h>

#include <chrono>
#include <mutex>

#include "platform/microphone.h"

namespace corvanta::platform {
namespace {

class GstMicrophone final : public Microphone {
 public:
  ~GstMicrophone() override { Close(); }

  std::string Open(OnSamples onSamples, std::string& detail) override {
    Close();
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) return Fail(error, detail);
    const std::string description =
        "autoaudiosrc ! audioconvert ! audioresample ! "
        "audio/x-raw,format=F32LE,layout=interleaved,channels=1,rate=" +
        std::to_string(kMicrophoneRate) +
        " ! appsink name=sink sync=false max-buffers=64 drop=false";
    pipeline_ = gst_parse_launch(description.c_str(), &error);
    if (pipeline_ == nullptr) return Fail(error, detail);
    if (error != nullptr) g_clear_error(&error);
    onSamples_ = std::move(onSamples);
    // The system's monotonic clock, not the sound server's: a source's own
    // clock settles for a second or two after it opens, and the first
    // samples' moments were told up to 400 ms early by it.
    GstClock* system = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(pipeline_), system);
    gst_object_unref(system);
    // The source hands its sound over every 20 ms rather than every 10:
    // half the wakeups (recording cost a tenth of a core's 3 % more at 10).
    // Its moments are told to within about a piece's length, so the pieces
    // stay short: at 40 ms a take lay up to 32 ms off its pass.
    g_signal_connect(pipeline_, "deep-element-added",
                     G_CALLBACK(+[](GstBin*, GstBin*, GstElement* element, gpointer) {
                       if (g_object_class_find_property(G_OBJECT_GET_CLASS(element),
                                                        "latency-time") != nullptr &&
                           GST_IS_BASE_SRC(element)) {
                         g_object_set(element, "latency-time", static_cast<gint64>(20000),
                                      "buffer-time", static_cast<gint64>(200000), nullptr);
                       }
                     }),
                     nullptr);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline_), "sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &GstMicrophone::NewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    gst_object_unref(sink);
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE ||
        !Started(detail)) {
      Close();
      return kNoMicrophone;
    }
    return "";
  }

  void Close() override {
    if (pipeline_ == nullptr) return;
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    std::lock_guard lock(mutex_);
    onSamples_ = nullptr;
  }

  bool IsOpen() const override { return pipeline_ != nullptr; }

 private:
  std::string Fail(GError* error, std::string& detail) {
    detail = error != nullptr && error->message != nullptr ? error->message : "";
    if (error != nullptr) g_error_free(error);
    Close();
    return kNoMicrophone;
  }

  // Playing, or the source's error: a source without a device fails as it
  // starts (ALSA's at once, PulseAudio's once its server says no).
  bool Started(std::string& detail) {
    GstBus* bus = gst_element_get_bus(pipeline_);
    bool started = false;
    for (;;) {
      GstMessage* message = gst_bus_timed_pop_filtered(
          bus, 10 * GST_SECOND,
          static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE |
                                      GST_MESSAGE_STATE_CHANGED));
      if (message == nullptr) {
        detail = "the sound source did not start";
        break;
      }
      if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        detail = error != nullptr && error->message != nullptr ? error->message : "";
        if (error != nullptr) g_error_free(error);
        gst_message_unref(message);
        break;
      }
      if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STATE_CHANGED &&
          GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline_)) {
        GstState now = GST_STATE_NULL;
        gst_message_parse_state_changed(message, nullptr, &now, nullptr);
        if (now == GST_STATE_PLAYING) started = true;
      }
      gst_message_unref(message);
      if (started) break;
    }
    gst_object_unref(bus);
    return started;
  }

  static GstFlowReturn NewSample(GstAppSink* sink, gpointer data) {
    auto* self = static_cast<GstMicrophone*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (sample == nullptr) return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer != nullptr && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const std::span<const float> samples(reinterpret_cast<const float*>(map.data),
                                           map.size / sizeof(float));
      const std::int64_t heard = self->HeardAtOf(buffer, samples.size());
      std::lock_guard lock(self->mutex_);
      if (self->onSamples_) self->onSamples_(samples, heard);
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
  }

  // The buffer's time on the pipeline's clock, moved onto the steady
  // clock by how long ago that clock's now is; without a time, as long
  // before now as the samples last.
  std::int64_t HeardAtOf(GstBuffer* buffer, std::size_t count) {
    const std::int64_t now = SteadyNow();
    GstClock* clock = gst_element_get_clock(pipeline_);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    std::int64_t heard = now - static_cast<std::int64_t>(count) * 1'000'000 / kMicrophoneRate;
    if (clock != nullptr && GST_CLOCK_TIME_IS_VALID(pts)) {
      const GstClockTime clockNow = gst_clock_get_time(clock);
      const GstClockTime at = gst_element_get_base_time(pipeline_) + pts;
      heard = now - (static_cast<std::int64_t>(clockNow) - static_cast<std::int64_t>(at)) / 1000;
    }
    if (clock != nullptr) gst_object_unref(clock);
    return heard;
  }

  GstElement* pipeline_ = nullptr;
  std::mutex mutex_;
  OnSamples onSamples_;
};

}  // namespace

std::unique_ptr<Microphone> SystemMicrophone() { return std::make_unique<GstMicrophone>(); }

}  // namespace corvanta::platform
