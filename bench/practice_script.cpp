// Prints the practice script as every lesson page gets it.
#include <cstdio>

#include "practice/script.h"

int main() {
  const std::string script = corvanta::practice::PageScript();
  std::fwrite(script.data(), 1, script.size(), stdout);
  return 0;
}
