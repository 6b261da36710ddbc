// Corvanta Courseware: lessons of a video guitar course, their workbook pages
// and documents. Start it in the course folder, or name the course.
#include "application.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  corvanta::platform::EndProcessOnSessionEnd();
  return corvanta::RunProgram(argc, argv, corvanta::CreateWebPageView);
}
