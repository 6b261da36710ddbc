// Corvanta Courseware: lessons of a video guitar course, their workbook pages
// and documents. Start it in the course folder, or name the course.
#include "app/application.h"
#include "forms/desktop_session.h"

int main(int argc, char** argv) {
  corvanta::forms::EndProcessOnSessionEnd();
  return corvanta::RunProgram(argc, argv, corvanta::WebPageViews());
}
