#pragma once

// --plan: today's plan for the course in the working directory, as lines
// or (`json`) JSON, with the checker's exit statuses (store/exports.h). It
// reads the course's database and changes nothing in it.
#include <string>

#include "practice/calendar.h"
#include "store/exports.h"

namespace corvanta::plan {

store::Export ExportPlan(const std::string& stateFolder, bool json, practice::Day today);

}  // namespace corvanta::plan
