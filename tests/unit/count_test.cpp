/*
 * Runs ParseCount over a table of texts, each as a test of its own, and compares the 32-bit signed
 * result. Input that is not accepted gives 0, so the result alone cannot tell a bad text from "0".
 */
#include <gtest/gtest.h>

#include "core/catalogue.h"

namespace corvanta {
namespace {

struct CountCase {
  const char* text;
  std::int32_t value;
  // GoogleTest finds this by argument-dependent lookup and prints the text in place of the raw
  // bytes of the struct.
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.text; }
};

class ParseCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(ParseCountTest, ReadsTheCountSyntax) {
  EXPECT_EQ(ParseCount(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Decimals out of range give 0 and are not clamped, while hexadecimal fills the 32 bits as a
// pattern: $FFFFFFFF is -1. Leading zeros do not count towards that width, so 0x000000010 is 16,
// but $100000000 needs 33 bits and gives 0. Tests are named by index because test names cannot
// hold characters such as "$".
INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseCountTest,
    ::testing::Values(
        // Decimal, with sign and range.
        CountCase{"10", 10}, CountCase{"+7", 7}, CountCase{"-3", -3}, CountCase{"0", 0},
        CountCase{"007", 7}, CountCase{"   12", 12}, CountCase{"\t4", 4},
        CountCase{"2147483647", 2147483647}, CountCase{"-2147483648", INT32_MIN},
        CountCase{"2147483648", 0}, CountCase{"-2147483649", 0},
        CountCase{"99999999999999999999", 0},
        // Hexadecimal prefixes, either letter case of digits.
        CountCase{"0x0A", 10}, CountCase{"0X0a", 10}, CountCase{"$A", 10}, CountCase{"xA", 10},
        CountCase{"XA", 10}, CountCase{"$7FFFFFFF", 2147483647}, CountCase{"$FFFFFFFF", -1},
        CountCase{"$80000000", INT32_MIN}, CountCase{"0x000000010", 16}, CountCase{"$100000000", 0},
        // Everything else is 0.
        CountCase{"", 0}, CountCase{"abc", 0}, CountCase{"10abc", 0}, CountCase{"1 0", 0},
        CountCase{"12 ", 0}, CountCase{"+", 0}, CountCase{"-", 0}, CountCase{"$", 0},
        CountCase{"0x", 0}, CountCase{"-$A", 0}, CountCase{"+0x1", 0}, CountCase{"$G", 0},
        CountCase{"00x1", 0}, CountCase{"1.5", 0}, CountCase{"\xEF\xBC\x91", 0}),
    [](const auto& tp) { return "case_" + std::to_string(tp.index); });

}  // namespace
}  // namespace corvanta
