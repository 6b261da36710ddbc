#include <wx/log.h>
#include <wx/msw/webview_ie.h>
#include <wx/webview.h>

#include "core/error.h"
#include "core/messages.h"
#include "pageview/engine.h"

namespace corvanta {

void PrepareWebEngine() {
  // Internet Explorer's engine shows pages as IE 7 unless told otherwise, and
  // IE 7 plays no HTML5 video. Where the setting cannot be made (a fresh
  // Wine prefix has no key for it), the pages show all the same, and the
  // student is not asked about it.
  wxLogNull quiet;
  wxWebViewIE::MSWSetEmulationLevel(wxWEBVIEWIE_EMU_IE11);
}

// Edge where the toolkit was built with it and the WebView2 run-time is
// there; Internet Explorer's engine everywhere else.
const char* WebEngineBackend() {
  return wxWebView::IsBackendAvailable(wxWebViewBackendEdge) ? wxWebViewBackendEdge
                                                             : wxWebViewBackendIE;
}

// Windows' engines draw video their own way.
VideoPath PageVideoPath() { return VideoPath::kEngine; }

void CheckWebEngine() {
  if (!wxWebView::IsBackendAvailable(WebEngineBackend())) {
    throw Error(std::string(kNoWebEngineMessage));
  }
}

// (On Windows the scripts always come after each load.)
std::unique_ptr<PageView> CreateWebPageView(wxWindow* parent, ScriptDelivery) {
  return CreateToolkitPageView(parent);
}

}  // namespace corvanta
