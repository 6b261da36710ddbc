#include "check/report.h"

#include <cstdio>

#include "rules/text.h"

namespace corvanta::check {
namespace {

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A JSON string; bytes that are not UTF-8 (a file name from elsewhere)
// become U+FFFD, so that the document stays valid.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const std::size_t length = rules::Utf8SequenceAt(text, i);
      if (length == 0) {
        out += "\\ufffd";
      } else {
        out.append(text.substr(i, length));
        i += length - 1;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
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
  auto paint = [colour](const char* code, const std::string& text) {
    return colour ? std::string("\x1b[") + code + "m" + text + "\x1b[0m" : text;
  };
  std::string out = "Course " + result.course + "\n";
  if (!result.encoding.empty()) out += "Catalogue data/lessons.ini, " + result.encoding + "\n";
  int group = -1;
  for (const Finding& f : result.findings) {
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
    label.resize(8, ' ');
    std::string kind = f.kind;
    if (kind.size() < 22) kind.resize(22, ' ');
    out += "  " + paint(code, label) + kind + " " + f.message;
    if (f.line > 0) out += " (line " + std::to_string(f.line) + ")";
    out += "\n";
  }
  out += "\n" + paint("1", SummaryLine(result)) + "\n";
  return out;
}

std::string JsonReport(const CheckResult& result) {
  std::string out =
      "{\n  \"schema\": 1,\n  \"course\": " + JsonString(result.course) +
      ",\n  \"readable\": " + (result.readable ? "true" : "false") +
      ",\n  \"encoding\": " + (result.encoding.empty() ? "null" : JsonString(result.encoding)) +
      ",\n  \"lessons\": " + std::to_string(result.lessons) +
      ",\n  \"pages\": " + std::to_string(result.pages) + ",\n  \"findings\": [";
  bool first = true;
  for (const Finding& f : result.findings) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"severity\": " + JsonString(SeverityName(f.severity)) +
           ", \"kind\": " + JsonString(f.kind) +
           ", \"lesson\": " + (f.lesson > 0 ? std::to_string(f.lesson) : "null") +
           ", \"section\": " + (f.section.empty() ? "null" : JsonString(f.section)) +
           ", \"key\": " + (f.key.empty() ? "null" : JsonString(f.key)) +
           ", \"path\": " + (f.path.empty() ? "null" : JsonString(f.path)) +
           ", \"line\": " + (f.line > 0 ? std::to_string(f.line) : "null") +
           ", \"message\": " + JsonString(f.message) + "}";
  }
  out += std::string(first ? "" : "\n  ") +
         "],\n  \"summary\": {\"errors\": " + std::to_string(result.Count(Severity::kError)) +
         ", \"warnings\": " + std::to_string(result.Count(Severity::kWarning)) +
         ", \"notes\": " + std::to_string(result.Count(Severity::kNote)) + "}\n}\n";
  return out;
}

}  // namespace corvanta::check
