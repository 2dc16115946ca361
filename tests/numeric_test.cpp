/*
 * Pins down how text becomes numbers, how numbers are computed with and how they become text
 * again. Two tables drive IsNumericText and ToInt16, and plain tests cover rounding, the checked
 * 16-bit and 32-bit operations and number_text with tenths_text. Failure is an empty optional
 * throughout the conversions and arithmetic, so comparing with a plain value also checks that
 * there is a result.
 */
#include "calc/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessaloom {
namespace {

// The name ends up in the test's name and must be unique; the text itself may hold anything, as it
// is shown only in failure messages.
struct TextCase {
  const char* name;
  const char* text;
  bool numeric;
};

class NumericTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumericTextTest, Classifies) {
  EXPECT_EQ(IsNumericText(GetParam().text), GetParam().numeric) << '"' << GetParam().text << '"';
}

// The accepted form is an optional sign, digits, an optional fraction and an optional exponent,
// with blanks allowed only around the whole. A point needs digits on both sides, so ".5" and "5."
// both fail, and an "e" needs digits after it.
INSTANTIATE_TEST_SUITE_P(
    Forms, NumericTextTest,
    testing::Values(
        TextCase{"LeadingZero", "05", true}, TextCase{"PlusSign", "+3", true},
        TextCase{"BlanksAround", " 9.5 ", true}, TextCase{"Exponent", "1e5", true},
        TextCase{"UpperExponent", "2E3", true}, TextCase{"SignedExponent", "-1.25e-2", true},
        TextCase{"NegativeInteger", "-99", true}, TextCase{"Empty", "", false},
        TextCase{"OnlyBlanks", "   ", false}, TextCase{"LoneMinus", "-", false},
        TextCase{"NoIntegerPart", ".5", false}, TextCase{"NoFractionDigits", "5.", false},
        TextCase{"ExponentWithoutDigits", "1e", false}, TextCase{"ExponentSignOnly", "1e+", false},
        TextCase{"Hex", "0x10", false}, TextCase{"Grouping", "1,000", false},
        TextCase{"Currency", "$5", false}, TextCase{"Tab", "\t5", false},
        TextCase{"FullWidthDigit", "\xEF\xBC\x95", false}, TextCase{"BlankInside", "1 0", false},
        TextCase{"DoubleSign", "--1", false}, TextCase{"Letters", "abc", false},
        TextCase{"Infinity", "inf", false}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// An empty value means the text must be refused, either as no number or as one outside 16 bits.
struct Int16Case {
  const char* name;
  const char* text;
  std::optional<std::int16_t> value;
};

class ToInt16Test : public testing::TestWithParam<Int16Case> {};

TEST_P(ToInt16Test, Converts) {
  EXPECT_EQ(ToInt16(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Rounding comes before the range check: 32767.5 goes to the even 32768 and is refused, while
// -32768.5 goes to -32768 and fits. Exponents beyond a double's range split the same way, 1e400
// being refused and 1e-400 becoming 0. 0.49999999999999994 must give 0, though adding 0.5 to it in
// doubles yields 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToInt16Test,
    testing::Values(
        Int16Case{"Plain", "75", 75}, Int16Case{"LeadingZero", "05", 5},
        Int16Case{"HalfToEvenDown", "9.5", 10}, Int16Case{"HalfToEvenUp", "8.5", 8},
        Int16Case{"NegativeHalfToEven", "-2.5", -2}, Int16Case{"BlanksAround", " 9.5 ", 10},
        Int16Case{"Exponent", "3e4", 30000}, Int16Case{"ExponentPastRange", "4e4", std::nullopt},
        Int16Case{"HundredThousand", "1e5", std::nullopt},
        Int16Case{"LargestValue", "32767", 32767},
        Int16Case{"HalfAboveLargestRoundsOut", "32767.5", std::nullopt},
        Int16Case{"HalfBelowSmallestRoundsIn", "-32768.5", -32768},
        Int16Case{"BelowSmallest", "-32769", std::nullopt},
        Int16Case{"HugeExponent", "1e400", std::nullopt},
        Int16Case{"TinyExponentIsZero", "1e-400", 0}, Int16Case{"NegativeTinyIsZero", "-5e-400", 0},
        Int16Case{"ManyLeadingZeros", "0000000000000000000000007", 7},
        Int16Case{"LongFractionJustBelowHalf", "0.49999999999999994", 0},
        Int16Case{"NotNumeric", "abc", std::nullopt}, Int16Case{"Empty", "", std::nullopt},
        Int16Case{"LoneMinus", "-", std::nullopt}, Int16Case{"MinusZero", "-0", 0}),
    [](const testing::TestParamInfo<Int16Case>& info) { return info.param.name; });

TEST(RoundToInt32, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundToInt32(22.5), 22);
  EXPECT_EQ(RoundToInt32(25.5), 26);
  EXPECT_EQ(RoundToInt32(-0.5), 0);
  EXPECT_EQ(RoundToInt32(-1.5), -2);
  // The largest double below 449.5 must not be taken for a half.
  EXPECT_EQ(RoundToInt32(449.49999999999994), 449);
}

// The limits apply to the rounded value, so 2147483647.4 still fits, while 2147483647.5 rounds to
// 2147483648 and does not. NaN and infinity have no integer and give an empty result.
TEST(RoundToInt32, RangeEndsAndOutside) {
  EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
  EXPECT_EQ(RoundToInt32(-2147483648.5), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(RoundToInt32(2147483647.5), std::nullopt);
  EXPECT_EQ(RoundToInt32(std::nan("")), std::nullopt);
  EXPECT_EQ(RoundToInt32(std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(CheckedArithmetic, SixteenBitOverflowFails) {
  EXPECT_EQ(add16(32767, 1), std::nullopt);
  EXPECT_EQ(add16(-32768, -1), std::nullopt);
  EXPECT_EQ(add16(32000, 767), 32767);
  EXPECT_EQ(mul16(20, 1638), 32760);
  EXPECT_EQ(mul16(20, 1639), std::nullopt);
  // The one quotient of two 16-bit numbers that does not fit: 32768 is one past the largest.
  EXPECT_EQ(div16(-32768, -1), std::nullopt);
  EXPECT_EQ(div16(1, 0), std::nullopt);
}

// The remainder follows the truncating division: -130 / 100 is -1, which leaves -30, and 130 /
// -100 is -1, which leaves 30.
TEST(CheckedArithmetic, DivisionTruncatesAndModKeepsTheDividendsSign) {
  EXPECT_EQ(div16(-636, 100), -6);
  EXPECT_EQ(div32(-499, 500), 0);
  EXPECT_EQ(mod32(-130, 100), -30);
  EXPECT_EQ(mod32(130, -100), 30);
  EXPECT_EQ(div32(std::numeric_limits<std::int32_t>::min(), -1), std::nullopt);
  EXPECT_EQ(mod32(5, 0), std::nullopt);
}

TEST(CheckedArithmetic, ThirtyTwoBitOverflowFails) {
  EXPECT_EQ(add32(std::numeric_limits<std::int32_t>::max(), 1), std::nullopt);
  EXPECT_EQ(sub32(std::numeric_limits<std::int32_t>::min(), 1), std::nullopt);
  // 65536 * 32768 is 2147483648, one past the largest value; its negative is exactly the smallest
  // and fits.
  EXPECT_EQ(mul32(65536, 32768), std::nullopt);
  EXPECT_EQ(mul32(-65536, 32768), std::numeric_limits<std::int32_t>::min());
}

TEST(NumberText, IntegersAndShortestDoubles) {
  EXPECT_EQ(number_text(std::int32_t{-30}), "-30");
  EXPECT_EQ(number_text(std::int32_t{0}), "0");
  EXPECT_EQ(number_text(4.5), "4.5");
  EXPECT_EQ(number_text(3.0), "3");
  EXPECT_EQ(number_text(-181.5), "-181.5");
  EXPECT_EQ(number_text(99.5), "99.5");
  // The shortest text that reads back as the same double needs 17 digits here, because the sum is
  // not the double nearest to 0.3.
  EXPECT_EQ(number_text(0.1 + 0.2), "0.30000000000000004");
}

TEST(NumberText, TenthsGiveTheSameTextAsTheDoubleQuotient) {
  // Covers -5000.0 to 5000.0 in steps of a tenth. ASSERT stops at the first mismatch, where EXPECT
  // could report about a hundred thousand.
  for (std::int32_t tenths = -50000; tenths <= 50000; ++tenths) {
    ASSERT_EQ(tenths_text(tenths), number_text(static_cast<double>(tenths) / 10.0)) << tenths;
  }
  // The smallest value has no positive counterpart in 32 bits, so it catches a tenths_text that
  // simply negates its argument.
  for (const std::int32_t tenths : {std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max(), -1815, 995}) {
    EXPECT_EQ(tenths_text(tenths), number_text(static_cast<double>(tenths) / 10.0)) << tenths;
  }
}

}  // namespace
}  // namespace tessaloom
