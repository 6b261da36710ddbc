/*
 * Picks the video path by precedence: a recognised forced value, then a missing render node, then
 * the GL renderer's name.
 */
#include "core/video_path.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace corvanta {

VideoPath ChooseVideoPath(std::optional<std::string_view> forced, bool renderNode,
                          std::optional<std::string_view> glRenderer) {
  // An empty optional equals neither word, so an unset variable falls through.
  if (forced == "gpu") return VideoPath::kEngine;
  if (forced == "software") return VideoPath::kSoftware;
  if (!renderNode) return VideoPath::kSoftware;
  if (!glRenderer) return VideoPath::kEngine;  // a render node whose GL is not known: a GPU
  std::string name(*glRenderer);
  // The search below is case-sensitive; taking unsigned char keeps std::tolower defined for bytes
  // above 127.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::array kSoftwareRenderers = {"llvmpipe", "softpipe", "swrast", "swiftshader"};
  for (const char* software : kSoftwareRenderers) {
    if (name.find(software) != std::string::npos) return VideoPath::kSoftware;
  }
  return VideoPath::kEngine;
}

}  // namespace corvanta
