/*
 * Asks the real desktop shell to open a missing file and one whose extension no program handles,
 * and checks that each refusal carries its own reason.
 */
#include <gtest/gtest.h>

#include "platform/shell_open.h"
#include "test_support.h"

namespace corvanta::platform {
namespace {

// The Windows shell itself, asked for what it must refuse.
TEST(WindowsShellTest, RefusesWhatItCannotOpenWithAReason) {
  testing::TempDir dir;
  // This file must exist, or the second refusal would also be kNotFound.
  dir.Write("notes.course-nothing-opens");
  const OpenResult missing = TheDesktopShell().Open(dir.str() + "\\missing.odt");
  EXPECT_FALSE(missing.accepted());
  EXPECT_EQ(missing.refusal, OpenResult::Refusal::kNotFound);
  const OpenResult unknown = TheDesktopShell().Open(dir.str() + "\\notes.course-nothing-opens");
  EXPECT_FALSE(unknown.accepted());
  EXPECT_EQ(unknown.refusal, OpenResult::Refusal::kNoApplication);
}

}  // namespace
}  // namespace corvanta::platform
