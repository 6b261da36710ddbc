#pragma once

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <string>

namespace corvanta::testing {

// Whether the toolkit asserted while no test ran: before the first, or once
// the tests were done (as their windows were deleted, say).
inline bool toolkitAssertedOutsideTests = false;

// A failed wxWidgets assertion fails the test that made it, where it was
// made, instead of asking in a box nobody answers. One made outside any
// test fails the run (see `toolkitAssertedOutsideTests`), which would
// otherwise pass on a fault its tests left behind.
inline void FailOnToolkitAsserts() {
  wxSetAssertHandler([](const wxString& file, int line, const wxString& function,
                        const wxString& condition, const wxString& message) {
    const std::string what = "wxWidgets assertion in " + function.utf8_string() + ": " +
                             condition.utf8_string() + " " + message.utf8_string();
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
      ADD_FAILURE_AT(file.utf8_str(), line) << what;
      return;
    }
    std::fprintf(stderr, "%s:%d: outside any test: %s\n", file.utf8_str().data(), line,
                 what.c_str());
    toolkitAssertedOutsideTests = true;
  });
}

}  // namespace corvanta::testing
