#pragma once

// How the page engine draws a page's video. With a GPU the engine's own
// way (its compositor, on the GPU) costs least; without one that way runs
// on a software GL renderer, and painting the frames without the
// compositor costs about a quarter less CPU. Chosen once, before the
// engine's first web process starts.
#include <optional>
#include <string>
#include <string_view>

namespace corvanta {

enum class VideoPath {
  kEngine,    // the engine's defaults, as for a GPU
  kSoftware,  // no compositing: the cheaper way without a GPU
};

// The environment variable that forces either path: "gpu" or "software".
inline constexpr const char* kVideoPathVariable = "COURSEWARE_VIDEO_PATH";

// `forced`: the variable's value (nothing when it is not set; any other
// value is as good as not set). `renderNode`: the desktop has a DRM render
// node the program may use. `glRenderer`: the GL renderer's name on it,
// when it could be had. No render node, or a software renderer (llvmpipe,
// softpipe, swrast, SwiftShader), is no GPU.
VideoPath ChooseVideoPath(std::optional<std::string_view> forced, bool renderNode,
                          std::optional<std::string_view> glRenderer);

}  // namespace corvanta
