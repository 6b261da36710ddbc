#pragma once

// Today's plan as each reader gets it: --plan's lines and its JSON, the
// practice page's table (each row a link that drills its section), and the
// line under the lesson list.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plan/plan.h"

namespace corvanta::plan {

std::string PlanText(const Plan& plan, practice::Day today);
std::string PlanJson(const Plan& plan, practice::Day today);

// The practice page's part: "" when no section is saved (the page is as it
// was), else the sections due with a link each, or when none is due, the
// day the next one is.
std::string PlanHtml(const Plan& plan);
// Where a row of it leads: the program's own address for "drill the plan's
// item `index`", and the item an address asks for (none for any other).
std::string DrillLink(std::size_t index);
std::optional<std::size_t> DrillOf(std::string_view url);

// The line under the lesson list: "3 sections to practise today".
std::string DueLine(const Plan& plan);

// "Riff (0:12–0:20)", or the span alone for a section with no name.
std::string SectionText(const practice::Section& section);

}  // namespace corvanta::plan
