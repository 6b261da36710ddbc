#include "pageview/engine.h"

namespace corvanta {

// WebKitGTK and the other engines need nothing before their first view.
void PrepareWebEngine() {}

}  // namespace corvanta
