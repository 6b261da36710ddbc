/*
 * Runs a table of Windows shell result codes through OpenResultFromShellCode and checks the reason
 * each becomes, without opening anything. Codes above 32 mean success, so 33 is accepted and 32 is
 * not.
 */
#include "platform/shell_open.h"

#include <gtest/gtest.h>

namespace corvanta::platform {
namespace {

TEST(ShellOpenTest, TheWindowsShellsResultCodesBecomeReasons) {
  using Refusal = OpenResult::Refusal;
  const struct {
    std::uintptr_t code;
    Refusal refusal;
  } cases[] = {
      {33, Refusal::kNone},        {42, Refusal::kNone},          {0x7FFFFFFF, Refusal::kNone},
      {32, Refusal::kFailed},  // 32 itself is a refusal
      {0, Refusal::kFailed},       {2, Refusal::kNotFound},       {3, Refusal::kNotFound},
      {5, Refusal::kAccessDenied}, {31, Refusal::kNoApplication}, {27, Refusal::kNoApplication},
      {8, Refusal::kFailed},       {26, Refusal::kFailed},
  };
  for (const auto& c : cases) {
    const OpenResult result = OpenResultFromShellCode(c.code);
    EXPECT_EQ(result.refusal, c.refusal) << c.code;
    // Checked against the code itself, so accepted() must agree with the refusal.
    EXPECT_EQ(result.accepted(), c.code > 32) << c.code;
  }
}

}  // namespace
}  // namespace corvanta::platform
