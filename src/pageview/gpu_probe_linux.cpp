/*
 * Finds out whether the program can open a DRM render node and, if so, which GL renderer drives
 * it. The node test comes first and decides whether EGL is loaded at all. The EGL part looks up
 * its functions at run time, makes a context without a window, reads one string and takes the
 * context down again. A failure on the way throws nothing: it leaves the renderer empty.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <glob.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "pageview/gpu_probe.h"

namespace corvanta {
namespace {

// A node that exists may still be closed to this user, so each is opened for reading and writing
// until one succeeds. With two nodes and only the second permitted, the loop runs twice and the
// answer is true.
bool RenderNodeUsable() {
  glob_t nodes{};
  if (::glob("/dev/dri/renderD*", 0, nullptr, &nodes) != 0) return false;
  bool usable = false;
  for (std::size_t i = 0; i < nodes.gl_pathc && !usable; ++i) {
    const int fd = ::open(nodes.gl_pathv[i], O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      usable = true;
      ::close(fd);
    }
  }
  ::globfree(&nodes);
  return usable;
}

template <typename Function>
Function Find(void* library, const char* name) {
  void* symbol = ::dlsym(library, name);
  Function function = nullptr;
  static_assert(sizeof function == sizeof symbol);
  // dlsym gives an object pointer; copying its bytes yields the function pointer without a cast
  // between the two kinds. A missing symbol stays null, which the caller tests.
  std::memcpy(&function, &symbol, sizeof function);
  return function;
}

// The renderer of an OpenGL ES context on EGL's surfaceless platform,
// which Mesa puts on the first render node. The library is loaded here and
// never unloaded (Mesa's drivers do not take that well).
std::optional<std::string> GlRenderer() {
  void* egl = ::dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  if (egl == nullptr) return std::nullopt;
  const auto getProc = Find<PFNEGLGETPROCADDRESSPROC>(egl, "eglGetProcAddress");
  const auto queryString = Find<PFNEGLQUERYSTRINGPROC>(egl, "eglQueryString");
  const auto initialize = Find<PFNEGLINITIALIZEPROC>(egl, "eglInitialize");
  const auto bindApi = Find<PFNEGLBINDAPIPROC>(egl, "eglBindAPI");
  const auto chooseConfig = Find<PFNEGLCHOOSECONFIGPROC>(egl, "eglChooseConfig");
  const auto createContext = Find<PFNEGLCREATECONTEXTPROC>(egl, "eglCreateContext");
  const auto makeCurrent = Find<PFNEGLMAKECURRENTPROC>(egl, "eglMakeCurrent");
  const auto destroyContext = Find<PFNEGLDESTROYCONTEXTPROC>(egl, "eglDestroyContext");
  const auto terminate = Find<PFNEGLTERMINATEPROC>(egl, "eglTerminate");
  if (getProc == nullptr || queryString == nullptr || initialize == nullptr || bindApi == nullptr ||
      chooseConfig == nullptr || createContext == nullptr || makeCurrent == nullptr ||
      destroyContext == nullptr || terminate == nullptr) {
    return std::nullopt;
  }
  const char* clientExtensions = queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // Asked without a display, EGL may answer null, and a string_view must not be built from that.
  if (clientExtensions == nullptr ||
      std::string_view(clientExtensions).find("EGL_MESA_platform_surfaceless") ==
          std::string_view::npos) {
    return std::nullopt;
  }
  const auto platformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(getProc("eglGetPlatformDisplayEXT"));
  const auto getString =
      reinterpret_cast<const unsigned char* (*)(unsigned)>(getProc("glGetString"));
  if (platformDisplay == nullptr || getString == nullptr) return std::nullopt;
  EGLDisplay display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || initialize(display, nullptr, nullptr) != EGL_TRUE) {
    return std::nullopt;
  }
  std::optional<std::string> renderer;
  const EGLint configWanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  const EGLint contextWanted[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // chooseConfig can succeed with no match, so the count is tested too before config is used.
  if (bindApi(EGL_OPENGL_ES_API) == EGL_TRUE &&
      chooseConfig(display, configWanted, &config, 1, &configs) == EGL_TRUE && configs > 0) {
    EGLContext context = createContext(display, config, EGL_NO_CONTEXT, contextWanted);
    if (context != EGL_NO_CONTEXT) {
      // glGetString answers only for a current context; this one needs no surface, as nothing is
      // drawn.
      if (makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE) {
        constexpr unsigned kRenderer = 0x1F01;  // GL_RENDERER
        if (const unsigned char* name = getString(kRenderer)) {
          // The text belongs to the driver, so it is copied while the context still lives.
          renderer = reinterpret_cast<const char*>(name);
        }
        // A context still current would not be destroyed at once, so it is released first.
        makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      destroyContext(display, context);
    }
  }
  terminate(display);
  return renderer;
}

}  // namespace

GpuFacts ProbeGpu() {
  GpuFacts facts;
  facts.renderNode = RenderNodeUsable();
  if (facts.renderNode) facts.glRenderer = GlRenderer();
  return facts;
}

}  // namespace corvanta
