#pragma once

namespace corvanta {

// Readies the platform's web engine before the first page view is made.
void PrepareWebEngine();

}  // namespace corvanta
