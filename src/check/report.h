#pragma once

#include <string>

#include "check/checker.h"

namespace corvanta::check {

// The report for people: grouped by lesson, then by kind, with a summary
// line at the end. `colour` adds terminal colours.
std::string TextReport(const CheckResult& result, bool colour);

// The same findings as one JSON document (schema in the manual page):
// {"schema": 1, "course": ..., "encoding": ..., "lessons": n, "pages": n,
//  "findings": [{"severity", "kind", "lesson", "section", "key", "path",
//  "line", "message"}], "summary": {"errors", "warnings", "notes"}}
std::string JsonReport(const CheckResult& result);

// The summary line: "5 lessons, 9 pages: 1 error, 2 warnings, 3 notes".
std::string SummaryLine(const CheckResult& result);

}  // namespace corvanta::check
