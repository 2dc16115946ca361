/*
 * Checks the two speed calculations against fixed tables, with no calculator object involved. The
 * first takes the base speed and the increase as texts and gives the adjusted speed; the second
 * takes stamina and a speed and gives the swing time in tenths of a second. Both return an empty
 * optional when there is no result, and the tables list that outcome beside the numbers.
 */
#include "calc/speed.h"

#include <gtest/gtest.h>

namespace tessaloom {
namespace {

struct AdjustedCase {
  const char* name;
  const char* base;
  const char* increase;
  // Empty when the increase cannot be read as a 16-bit number: "abc", an empty text or "40000".
  std::optional<std::int32_t> speed;
};

class AdjustedSpeedTest : public testing::TestWithParam<AdjustedCase> {};

TEST_P(AdjustedSpeedTest, FollowsTheDoubleOrder) {
  EXPECT_EQ(AdjustedSpeed(GetParam().base, GetParam().increase), GetParam().speed);
}

// The rows pin the rounding from both sides. 36 raised by 5 percent is 37.8 and must give 37, so
// rounding to the nearest whole would fail; 37 raised by 35 percent is 49.95 and must give 50, so
// plain truncation would fail too.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustedSpeedTest,
    testing::Values(AdjustedCase{"NoIncrease", "60", "0", 60},
                    AdjustedCase{"LeadingZeroItem", "60", "05", 63},
                    AdjustedCase{"LeadingZeroItemBase36", "36", "05", 37},
                    AdjustedCase{"Base31With45FallsJustBelowHalf", "31", "45", 44},
                    AdjustedCase{"Base33With15FallsJustBelowHalf", "33", "15", 37},
                    AdjustedCase{"Base37With35ExactHalfToEvenUp", "37", "35", 50},
                    AdjustedCase{"Base41With45ExactHalfToEvenDown", "41", "45", 59},
                    AdjustedCase{"Base25With25ExactHalfToEvenDown", "25", "25", 31},
                    AdjustedCase{"Base25With75ExactHalfToEvenUp", "25", "75", 43},
                    AdjustedCase{"Base60With75", "60", "75", 105},
                    AdjustedCase{"MinusNinetyEightGivesOne", "60", "-98", 1},
                    AdjustedCase{"MinusHundredGivesZero", "60", "-100", 0},
                    AdjustedCase{"MinusHundredTwoGivesMinusOne", "60", "-102", -1},
                    AdjustedCase{"Base22MinusNinetySixGivesZero", "22", "-96", 0},
                    AdjustedCase{"TypedFractionRoundsHalfToEven", "60", "4.5", 62},
                    AdjustedCase{"LargestIncrease", "60", "32767", 19720},
                    AdjustedCase{"IncreaseNotNumeric", "60", "abc", std::nullopt},
                    AdjustedCase{"IncreaseEmpty", "60", "", std::nullopt},
                    AdjustedCase{"IncreaseOutside16Bits", "60", "40000", std::nullopt}),
    [](const testing::TestParamInfo<AdjustedCase>& info) { return info.param.name; });

struct SwingCase {
  const char* name;
  std::int32_t stamina, speed;
  std::optional<std::int32_t> tenths;
};

class SwingTimeTest : public testing::TestWithParam<SwingCase> {};

TEST_P(SwingTimeTest, Tenths) {
  EXPECT_EQ(SwingTimeUnits(GetParam().stamina, GetParam().speed), GetParam().tenths);
}

// Times move in half seconds: at speed 60, stamina 10 and 11 both give 30 tenths and 12 drops to
// 25. A zero speed must yield no value, and a negative one a negative time.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwingTimeTest,
    testing::Values(SwingCase{"Speed60Stamina10", 10, 60, 30},
                    SwingCase{"Speed60Stamina11", 11, 60, 30},
                    SwingCase{"Speed60Stamina12", 12, 60, 25},
                    SwingCase{"ThousandthsRoundUpToAWholeHalf", 13, 59, 30},
                    SwingCase{"Speed59Stamina14", 14, 59, 25},
                    SwingCase{"NegativeNumeratorTruncatesToHalfSecond", 282, 105, 5},
                    SwingCase{"SpeedOneStamina10", 10, 1, 1815},
                    SwingCase{"NegativeSpeed", 10, -1, -1815},
                    SwingCase{"ZeroSpeedDividesByZero", 10, 0, std::nullopt}),
    [](const testing::TestParamInfo<SwingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tessaloom
