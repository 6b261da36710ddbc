// The toolkit view tests' Windows path: the page view the Windows build
// makes (the toolkit's web view and the program's C++ around it: its loads,
// its errors, its scripts run after each load and its synchronous script
// calls), on the toolkit's WebKitGTK backend in place of Internet Explorer.
#include <wx/webview.h>

#include "gui_support.h"
#include "pageview/engine.h"

namespace corvanta {

void PrepareWebEngine() {}

const char* WebEngineBackend() { return wxWebViewBackendWebKit; }

namespace testing {

std::unique_ptr<PageView> WindowsPathPageView(wxWindow* parent) {
  return CreateToolkitPageView(parent);
}

}  // namespace testing
}  // namespace corvanta
