#pragma once

namespace corvanta::forms {

// The practice companion's script for a lesson's video page (practice.js,
// carried in the program).
const char* PracticeScript();

}  // namespace corvanta::forms
