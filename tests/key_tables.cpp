// Prints the key table as the documents carry it: `markdown` for the
// guides, `roff` for the manual page. scripts/update-key-tables.sh writes
// them in; the unit tests check that what is there is what this prints.
#include <iostream>
#include <string_view>

#include "practice/keys.h"

int main(int argc, char** argv) {
  const std::string_view kind = argc == 2 ? argv[1] : "";
  if (kind == "markdown") {
    std::cout << corvanta::practice::KeysMarkdown();
  } else if (kind == "roff") {
    std::cout << corvanta::practice::KeysRoff();
  } else {
    std::cerr << "usage: key_tables markdown|roff\n";
    return 2;
  }
  return 0;
}
