// The program as it starts on a machine without a web engine: the page views
// cannot be made.
#include "application.h"
#include "core/error.h"
#include "core/messages.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  corvanta::platform::EndProcessOnSessionEnd();
  return corvanta::RunProgram(argc, argv, [](wxWindow*) -> std::unique_ptr<corvanta::PageView> {
    throw corvanta::Error(std::string(corvanta::kNoWebEngineMessage));
  });
}
