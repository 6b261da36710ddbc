// Corvanta Courseware: lessons of a video guitar course, their workbook pages
// and documents. Start it in the course folder.
#include "application.h"

int main(int argc, char** argv) {
  return corvanta::RunApplication(argc, argv, corvanta::CreateWebPageView);
}
