#pragma once

#include <memory>

#include "pageview/pageview.h"

class wxWindow;

namespace corvanta {

// The toolkit's own web view (wxWebView) on the backend WebEngineBackend()
// names, its scripts run after each load: Windows' page view. It is built
// on GTK too, by the tests only, so that its C++ runs in a real engine.
std::unique_ptr<PageView> CreateToolkitPageView(wxWindow* parent);

// Readies the platform's web engine before the first page view is made.
void PrepareWebEngine();

// The wxWebView backend that shows the pages.
const char* WebEngineBackend();

}  // namespace corvanta
