// The window tests under Wine: the toolkit layer's windows in a real
// message loop, the tests run inside it as the program's handlers run.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "toolkit_asserts.h"

namespace {

// Outlives the application object, which wxEntry deletes.
int testsResult = 1;

class TestApp : public wxApp {
 public:
  bool OnInit() override {
    corvanta::testing::FailOnToolkitAsserts();
    // The tests run inside the message loop, as the program's handlers do.
    CallAfter([this] {
      testsResult = RUN_ALL_TESTS();
      ExitMainLoop();
    });
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new TestApp());
  wxEntry(argc, argv);
  return corvanta::testing::toolkitAssertedOutsideTests ? 1 : testsResult;
}
