// The program as it starts on a machine without a web engine: the page views
// cannot be made.
#include "application.h"
#include "core/error.h"

int main(int argc, char** argv) {
  return corvanta::RunApplication(argc, argv, [](wxWindow*) -> std::unique_ptr<corvanta::PageView> {
    throw corvanta::Error("No web engine is available to show the course pages");
  });
}
