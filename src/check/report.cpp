/*
 * Turns the result of a check into text for a terminal or JSON for a tool, as strings handed back
 * to the caller. Both reports walk the findings in the order they come and neither sorts nor
 * filters them. The severity totals are asked of the result itself rather than counted along the
 * way.
 */
#include "check/report.h"

#include "core/json.h"

namespace corvanta::check {
namespace {

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string SummaryLine(const CheckResult& result) {
  return Plural(result.lessons, "lesson", "lessons") + ", " +
         Plural(result.pages, "page", "pages") + ": " +
         Plural(result.Count(Severity::kError), "error", "errors") + ", " +
         Plural(result.Count(Severity::kWarning), "warning", "warnings") + ", " +
         Plural(result.Count(Severity::kNote), "note", "notes");
}

std::string TextReport(const CheckResult& result, bool colour) {
  // With colour off the text passes through and no escape codes are added. With it on, a painted
  // piece ends in a reset, so its colour does not run into what follows.
  auto paint = [colour](const char* code, const std::string& text) {
    return colour ? std::string("\x1b[") + code + "m" + text + "\x1b[0m" : text;
  };
  std::string out = "Course " + result.course + "\n";
  if (!result.encoding.empty()) out += "Catalogue data/lessons.ini, " + result.encoding + "\n";
  // No heading written yet. Findings about the whole course have lesson 0, so the start value must
  // differ from 0 or their heading would be left out.
  int group = -1;
  for (const Finding& f : result.findings) {
    // A heading is written at each change of lesson, so the findings must come grouped: the order
    // 1, 2, 1 would print lesson 1's heading twice.
    if (f.lesson != group) {
      group = f.lesson;
      std::string heading = "The course";
      if (group > 0) {
        heading = "Lesson " + std::to_string(group);
        const auto title = result.titles.find(group);
        if (title != result.titles.end() && !title->second.empty()) {
          heading += " \"" + title->second + "\"";
        }
        heading += " [l" + std::to_string(group) + "]";
      }
      out += "\n" + paint("1", heading) + "\n";
    }
    const char* code = f.severity == Severity::kError     ? "1;31"
                       : f.severity == Severity::kWarning ? "33"
                                                          : "36";
    std::string label(SeverityName(f.severity));
    // Padded before it is painted, because escape codes would count towards the width.
    label.resize(8, ' ');
    std::string kind = f.kind;
    // A kind is lengthened but not cut: a longer one pushes its message to the right.
    if (kind.size() < 22) kind.resize(22, ' ');
    out += "  " + paint(code, label) + kind + " " + f.message;
    // (A message that names its line, as a chapters file's does, says it once.)
    const std::string line = " (line " + std::to_string(f.line) + ")";
    if (f.line > 0 && f.message.find(line) == std::string::npos) out += line;
    out += "\n";
  }
  out += "\n" + paint("1", SummaryLine(result)) + "\n";
  return out;
}

std::string JsonReport(const CheckResult& result) {
  std::string out =
      "{\n  \"schema\": 1,\n  \"course\": " + json::Quote(result.course) +
      ",\n  \"readable\": " + (result.readable ? "true" : "false") +
      ",\n  \"encoding\": " + (result.encoding.empty() ? "null" : json::Quote(result.encoding)) +
      ",\n  \"lessons\": " + std::to_string(result.lessons) +
      ",\n  \"pages\": " + std::to_string(result.pages) + ",\n  \"findings\": [";
  // The comma goes before each finding but the first, since JSON allows none at the end. If the
  // flag is still set after the loop, the array closes as [].
  bool first = true;
  for (const Finding& f : result.findings) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"severity\": " + json::Quote(SeverityName(f.severity)) +
           ", \"kind\": " + json::Quote(f.kind) +
           ", \"lesson\": " + (f.lesson > 0 ? std::to_string(f.lesson) : "null") +
           ", \"section\": " + (f.section.empty() ? "null" : json::Quote(f.section)) +
           ", \"key\": " + (f.key.empty() ? "null" : json::Quote(f.key)) +
           ", \"path\": " + (f.path.empty() ? "null" : json::Quote(f.path)) +
           ", \"line\": " + (f.line > 0 ? std::to_string(f.line) : "null") +
           ", \"message\": " + json::Quote(f.message) + "}";
  }
  out += std::string(first ? "" : "\n  ") +
         "],\n  \"summary\": {\"errors\": " + std::to_string(result.Count(Severity::kError)) +
         ", \"warnings\": " + std::to_string(result.Count(Severity::kWarning)) +
         ", \"notes\": " + std::to_string(result.Count(Severity::kNote)) + "}\n}\n";
  return out;
}

}  // namespace corvanta::check
