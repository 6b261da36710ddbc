#pragma once

#include <string>

#include "practice/bindings.h"
#include "practice/sounds.h"

namespace corvanta::practice {

// The practice script as a page gets it: practice.js, given the key table
// and the bar's texts, which it holds none of its own, and the page load it
// is for: the number the program gave it, which its reports carry, and the
// page's address. A page at any other address (one a link led to) leaves
// the script asleep. The count-in plays `clicks`.
// The student's own keys (`bindings`) come before the table's.
std::string PageScript(int load, const std::string& page, const ClickSounds& clicks = {},
                       const Bindings& bindings = {});

// practice.js as it stands, carried in the program: a function of its
// setup.
const char* PageScriptText();

}  // namespace corvanta::practice
