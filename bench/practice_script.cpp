// Prints the practice script as the page at the address given gets it.
#include <cstdio>
#include <string>

#include "practice/script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: practice_script PAGE-URL\n", stderr);
    return 2;
  }
  const std::string script = corvanta::practice::PageScript(1, argv[1]);
  std::fwrite(script.data(), 1, script.size(), stdout);
  return 0;
}
