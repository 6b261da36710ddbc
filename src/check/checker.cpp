/*
 * Runs the course check from start to end and holds small path and text helpers. CheckCourse reads
 * the catalogue first and, if that fails, returns at once with what was found so far. Otherwise
 * each later check adds to the same CourseCheck, and the findings are sorted last, when no more
 * can come.
 */
#include "check/checker.h"

#include <algorithm>

#include "check/course_check.h"

namespace corvanta::check {

int CheckResult::Count(Severity severity) const {
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(),
                    [severity](const Finding& f) { return f.severity == severity; }));
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Relative(const std::string& absolute, const std::string& course) {
  // The slash test keeps out neighbours that share a prefix: for the course /a/b, /a/b/x gives x
  // but /a/bc/x stays absolute.
  if (absolute.size() > course.size() && absolute.starts_with(course) &&
      absolute[course.size()] == '/') {
    return absolute.substr(course.size() + 1);
  }
  return absolute;
}

bool Inside(const std::string& absolute, const std::string& course) {
  // The root needs its own case, because "/" already ends in the slash looked for after the
  // course.
  return course == "/" || (absolute.size() > course.size() && absolute.starts_with(course) &&
                           absolute[course.size()] == '/');
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

std::string ExtensionOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  // A dot in a folder's name does not count: /a.b/c has no extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext;
}

namespace {

// By lesson (the course first), then by kind, each kind in the order
// found; the titles of the lessons named.
void Order(CourseCheck& check) {
  auto& findings = check.result.findings;
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.lesson != b.lesson ? a.lesson < b.lesson : a.kind < b.kind;
  });
  for (const Finding& f : findings) {
    if (f.lesson > 0 && !check.result.titles.contains(f.lesson)) {
      check.result.titles[f.lesson] =
          check.ini != nullptr ? check.ini->ReadString("l" + std::to_string(f.lesson), "title", "")
                               : "";
    }
  }
}

}  // namespace

CheckResult CheckCourse() {
  platform::RealFileSystem files;
  return CheckCourse(files);
}

CheckResult CheckCourse(platform::CourseFiles& files) {
  CourseCheck check(files);
  check.result.course = files.Folder();
  if (!CheckCatalogue(check)) {
    check.result.readable = false;
    // A member is not moved implicitly on return, so without std::move the whole result would be
    // copied.
    return std::move(check.result);
  }
  CheckCount(check);
  CheckLessons(check);
  CheckFixedPages(check);
  CheckPages(check);
  Order(check);
  return std::move(check.result);
}

}  // namespace corvanta::check
