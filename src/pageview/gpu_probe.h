#pragma once

#include <optional>
#include <string>

namespace corvanta {

// What the desktop offers for drawing video, as ChooseVideoPath takes it.
struct GpuFacts {
  bool renderNode = false;                // a DRM render node the program may open
  std::optional<std::string> glRenderer;  // its GL renderer's name, where it could be had
};

// Asks the system: the render nodes, and when there is one, its GL renderer
// through EGL without any window. Tens of milliseconds with a GPU (its
// driver loads), so it runs beside the start-up.
GpuFacts ProbeGpu();

}  // namespace corvanta
