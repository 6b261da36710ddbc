#include "platform/ini.h"

#include <cstdio>

#include "platform/text.h"

namespace corvanta::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// A value is handed out as a C string on Windows, so it ends at a NUL byte.
std::string_view UpToNul(std::string_view v) { return v.substr(0, v.find('\0')); }

}  // namespace

ParsedIni::ParsedIni(std::string_view text) {
  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    std::string_view line =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (end == std::string_view::npos) {
      pos = text.size();
    } else {
      pos = end + 1;
      if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }

    line = Trim(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      std::string_view name = line.substr(1);
      name = Trim(name.substr(0, name.find(']')));
      // Only the first section of a name counts; keys under a later one are
      // never found, so they are read into nowhere.
      auto [it, inserted] = sections_.try_emplace(FoldCase(name));
      current = inserted ? &it->second : nullptr;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;
    const std::string_view value = Unquote(Trim(line.substr(eq + 1)));
    current->try_emplace(FoldCase(Trim(line.substr(0, eq))),
                         TruncateUtf8(UpToNul(value), kIniValueMaxChars));
  }
}

std::string ParsedIni::ReadString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  const auto s = sections_.find(FoldCase(section));
  if (s == sections_.end()) return std::string(defaultValue);
  const auto k = s->second.find(FoldCase(key));
  if (k == s->second.end()) return std::string(defaultValue);
  return k->second;
}

std::unique_ptr<IniFile> OpenIniFile(const std::string& path) {
  // stdio rather than iostreams: a folder of that name reads as an error
  // here, where a filebuf would throw.
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
    if (std::ferror(f)) bytes.clear();
    std::fclose(f);
  }
  return std::make_unique<ParsedIni>(DecodeCourseText(bytes));
}

}  // namespace corvanta::platform
