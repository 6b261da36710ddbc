// JSON as the checker writes it and the practice room reads what a page
// sends: whole values only, strings decoded to UTF-8, nesting bounded.
#include "core/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace corvanta::json {
namespace {

TEST(JsonTest, WritesStringsNumbersAndObjects) {
  EXPECT_EQ(Quote("a \"b\" \\ c\n\t\x01"), R"("a \"b\" \\ c\n\t\u0001")");
  EXPECT_EQ(Quote("\xC3\x89tude"), "\"\xC3\x89tude\"") << "UTF-8 stays as it is";
  EXPECT_EQ(Quote("caf\xE9"), R"("caf\ufffd")") << "a byte that is no UTF-8";
  EXPECT_EQ(Number(2.5), "2.5");
  EXPECT_EQ(Number(-0.125), "-0.125");
  // JSON has no way to write NaN or infinity, so null keeps the output readable by any parser.
  EXPECT_EQ(Number(std::nan("")), "null");
  EXPECT_EQ(Number(std::numeric_limits<double>::infinity()), "null");
  // Add takes its value as finished JSON text and quotes only the name: a string must go through
  // Quote first, a nested object through Text.
  EXPECT_EQ(Object().Add("a", "1").Add("b", Quote("x")).Add("c", Object().Text()).Text(),
            R"({"a":1,"b":"x","c":{}})");
}

TEST(JsonTest, ReadsWholeValuesAndNothingElse) {
  const std::optional<Value> v =
      Parse(R"( {"kind":"key","n":-1.5e2,"list":[true,false,null,"\u00e9\ud83c\udfb8"],"o":{}} )");
  ASSERT_TRUE(v);
  EXPECT_EQ(*v->Member("kind")->String(), "key");
  EXPECT_EQ(v->Member("n")->Number(), -150.0);
  const Array& list = *v->Member("list")->Items();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].Bool(), true);
  EXPECT_EQ(list[1].Bool(), false);
  EXPECT_TRUE(list[2].IsNull());
  // The escapes d83c and dfb8 are a surrogate pair and must be joined into the one code point
  // U+1F3B8, four bytes in UTF-8, not decoded one by one.
  EXPECT_EQ(*list[3].String(), "\xC3\xA9\xF0\x9F\x8E\xB8");
  EXPECT_EQ(v->Member("missing"), nullptr);
  EXPECT_EQ(list[0].Member("x"), nullptr) << "no object, no members";
  EXPECT_FALSE(v->Member("kind")->Number()) << "a string is no number";

  // 1e400 is well formed but too large for a double, and is refused instead of becoming infinity.
  // The texts with something after a complete value fail for that remainder alone.
  for (const char* text :
       {"",        "{",         "[1,]",  "{\"a\":1,}", "{\"a\" 1}", "tru",
        "01",      "1.",        ".5",    "+1",         "-",         "1e",
        "0x10",    "inf",       "NaN",   "1e400",      "\"open",    "\"tab\there\"",
        "\"\\x\"", "\"\\u12\"", "[1] 2", "{\"a\":1}}", "'single'"}) {
    EXPECT_FALSE(Parse(text)) << text;
  }
  // A name given twice keeps its last value; a lone surrogate is U+FFFD.
  EXPECT_EQ(Parse(R"({"a":1,"a":2})")->Member("a")->Number(), 2.0);
  EXPECT_EQ(*Parse(R"("\ud800x")")->String(), "\xEF\xBF\xBDx");
}

TEST(JsonTest, NestsOnlySoDeep) {
  const std::string deepest = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  EXPECT_TRUE(Parse(deepest));
  const std::string deeper = "[" + deepest + "]";
  EXPECT_FALSE(Parse(deeper));
  // Must come back as a plain failure: a recursive parser without the depth limit could run out of
  // stack here.
  EXPECT_FALSE(Parse(std::string(100000, '[')));
}

TEST(JsonTest, WhatIsWrittenReadsBack) {
  for (const std::string text :
       {"", "plain", "quote \" and \\ and \n", "\xC3\xA9\xF0\x9F\x8E\xB8"}) {
    const std::optional<Value> read = Parse(Quote(text));
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(*read->String(), text);
  }
}

}  // namespace
}  // namespace corvanta::json
