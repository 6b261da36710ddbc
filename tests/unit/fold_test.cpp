// Text as search compares it, by the platform's own Unicode tables: the
// same answers from GLib on Linux and the Windows API under Wine.
#include "platform/fold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvanta::platform {
namespace {

TEST(FoldTest, CaseAndAccentsDoNotCount) {
  const std::vector<std::pair<std::string, std::string>> same = {
      {"\u00c9tude", "etude"},   // precomposed
      {"E\u0301tude", "etude"},  // decomposed
      {"GUITAR", "guitar"},
      {"Se\u00f1or A\u00f1o", "senor ano"},
      {"\u00c5ngstr\u00f6m", "angstrom"},
      {"\u0391\u03b8\u03ae\u03bd\u03b1", "\u03b1\u03b8\u03b7\u03bd\u03b1"},  // Greek
      {"\u0416\u0401\u041b\u0422\u042b\u0419", "\u0436\u0435\u043b\u0442\u044b\u0438"},
  };
  for (const auto& [written, typed] : same) {
    EXPECT_EQ(Fold(written), Fold(typed)) << written;
    EXPECT_EQ(Fold(typed), typed) << typed;
  }
  EXPECT_NE(Fold("barre"), Fold("barr\u00e9s"));
  // What has no case or accent stays as it is.
  EXPECT_EQ(Fold("\u05d0\u05d1 \U0001F3B8 1:23"), "\u05d0\u05d1 \U0001F3B8 1:23");
  EXPECT_EQ(Fold(""), "");
}

}  // namespace
}  // namespace corvanta::platform
