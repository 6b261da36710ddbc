// The GUI tests' Windows path: WebKitGTK's own view, its scripts run after
// each load as Windows' engine runs them.
#include "gui_support.h"
#include "pageview/pageview.h"

namespace corvanta::testing {

std::unique_ptr<PageView> WindowsPathPageView(wxWindow* parent) {
  return CreateWebPageView(parent, ScriptDelivery::kAfterLoad);
}

}  // namespace corvanta::testing
