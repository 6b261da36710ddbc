#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvanta::platform {

// A read-only INI file with the lookup rules of the Windows private-profile
// functions: each value is looked up by itself, names compare without regard
// to letter case, and whatever is missing reads as the caller's default.
class IniFile {
 public:
  virtual ~IniFile() = default;
  virtual std::string ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const = 0;
};

// Values longer than this many characters are cut, as the Windows read
// buffer of 2048 bytes (terminator included) cuts them.
inline constexpr std::size_t kIniValueMaxChars = 2047;

// Parsed once from the text; every lookup is then a hash lookup.
class ParsedIni final : public IniFile {
 public:
  explicit ParsedIni(std::string_view utf8Text);
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override;

 private:
  using Section = std::unordered_map<std::string, std::string>;
  std::unordered_map<std::string, Section> sections_;
};

// Reads and decodes the file (see DecodeCourseText); a file that cannot be
// read gives an empty INI, so every lookup gives its default.
std::unique_ptr<IniFile> OpenIniFile(const std::string& path);

}  // namespace corvanta::platform
