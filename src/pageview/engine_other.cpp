#include <wx/webview.h>

#include "pageview/engine.h"

namespace corvanta {

// WebKitGTK and the other engines need nothing before their first view.
void PrepareWebEngine() {}

const char* WebEngineBackend() { return wxWebViewBackendDefault; }

}  // namespace corvanta
