#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <functional>

namespace corvanta::testing {

// Handles events until `done` holds or `timeoutMs` has passed; returns
// whether it holds. The window tests of every platform wait with it.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return done();
    wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(20);
  }
  return true;
}

}  // namespace corvanta::testing
