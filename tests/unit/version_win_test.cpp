// The program file's version record as Windows reads it (GetFileVersionInfo
// under Wine): the file's version is the build's, in the fixed part and as
// text; the product's text version names the release.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Loads the version record of the program named by COURSEWARE_PROGRAM_EXE into one buffer, then
// checks its fixed block, its text entries and its translation pair. Text returns a marker for an
// absent entry, so that it cannot pass for an empty one. The pointers the queries give back lead
// into the buffer, which must outlive them.
std::wstring Text(const std::vector<char>& record, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring at = std::wstring(L"\\StringFileInfo\\080904E4\\") + name;
  if (!VerQueryValueW(record.data(), at.c_str(), &value, &length) || value == nullptr) {
    return L"(missing)";
  }
  return length > 0 ? std::wstring(static_cast<const wchar_t*>(value), length - 1) : L"";
}

std::string Narrow(const std::wstring& wide) { return std::string(wide.begin(), wide.end()); }

TEST(VersionRecordTest, TheFileIsTheBuildAndTheProductItsRelease) {
  const std::wstring program = L"" COURSEWARE_PROGRAM_EXE;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  ASSERT_GT(size, 0u) << Narrow(program);
  std::vector<char> record(size);
  ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, record.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_NE(fixed, nullptr);
  // MAKELONG takes the low word first, so (0, 1) is 0x00010000: major 1, minor 0.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1u));  // 1.0
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(4, 0u));  // .0.4
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1u));
  EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(4, 0u));
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  EXPECT_EQ(Narrow(Text(record, L"FileVersion")), "1.0.0.4");
  EXPECT_EQ(Narrow(Text(record, L"ProductVersion")), "1.0.0.0");
  EXPECT_EQ(Narrow(Text(record, L"ProductName")), "Corvanta Courseware");
  for (const wchar_t* empty : {L"FileDescription", L"InternalName", L"LegalTrademarks",
                               L"OriginalFilename", L"Comments"}) {
    EXPECT_EQ(Narrow(Text(record, empty)), "") << Narrow(empty);
  }

  DWORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, 4u);
  // The same pair forms the key in Text: 0809, then 04E4, which is 1252 in hexadecimal.
  EXPECT_EQ(LOWORD(*translation), 0x0809);
  EXPECT_EQ(HIWORD(*translation), 1252);
}

}  // namespace
