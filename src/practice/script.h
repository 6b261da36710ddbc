#pragma once

#include <string>

namespace corvanta::practice {

// The practice script as every lesson page gets it: practice.js, given the
// key table and the bar's texts, which it holds none of its own.
std::string PageScript();

// practice.js as it stands, carried in the program: a function of its
// setup.
const char* PageScriptText();

}  // namespace corvanta::practice
