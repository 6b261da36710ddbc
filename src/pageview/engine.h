#pragma once

namespace corvanta {

// Readies the platform's web engine before the first page view is made.
void PrepareWebEngine();

// The wxWebView backend that shows the pages.
const char* WebEngineBackend();

}  // namespace corvanta
