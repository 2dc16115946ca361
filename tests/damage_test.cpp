/*
 * Checks the damage formulas against fixed numbers, from single bonuses to the final scaled value.
 * A parameterised table covers the four bonus functions, then plain tests feed such bonuses into
 * TotalDamageIncrease and totals into ScaledDamage: 35, 68, 54 and 30 give 287, which turns a base
 * of 14 into 40.
 */
#include "calc/damage.h"

#include <gtest/gtest.h>

namespace tessaloom {
namespace {

// The name becomes part of the test's name, so it must be unique and use only characters
// GoogleTest accepts there.
struct BonusCase {
  const char* name;
  std::int32_t (*operation)(std::int16_t);
  std::int16_t value;
  std::int32_t bonus;
};

class BonusTest : public testing::TestWithParam<BonusCase> {};

TEST_P(BonusTest, MatchesTheGameTable) {
  EXPECT_EQ(GetParam().operation(GetParam().value), GetParam().bonus);
}

// The Str rows fit 0.3 a point, rounded half to even, then the remainder by 100, then 5 more from
// 100 on. So 333 gives 99.9, rounds to 100, wraps to 0 and ends at 5, while 330 ends at 99 + 5 =
// 104.
INSTANTIATE_TEST_SUITE_P(
    Cases, BonusTest,
    testing::Values(
        BonusCase{"Str75HalfToEvenDown", StrBonus, 75, 22},
        BonusCase{"Str85HalfToEvenUp", StrBonus, 85, 26},
        BonusCase{"Str95HalfToEvenDown", StrBonus, 95, 28}, BonusCase{"Str99", StrBonus, 99, 30},
        BonusCase{"Str100ExtraStarts", StrBonus, 100, 35}, BonusCase{"Str160", StrBonus, 160, 53},
        BonusCase{"Str330", StrBonus, 330, 104},
        BonusCase{"Str333WrapsBeforeExtra", StrBonus, 333, 5},
        BonusCase{"Str999", StrBonus, 999, 5}, BonusCase{"StrMinus5", StrBonus, -5, -2},
        BonusCase{"StrMinus99", StrBonus, -99, -30}, BonusCase{"StrMinus1", StrBonus, -1, 0},
        BonusCase{"Tac75HalfToEven", TacBonus, 75, 46}, BonusCase{"Tac99", TacBonus, 99, 61},
        BonusCase{"Tac100", TacBonus, 100, 68}, BonusCase{"Tac120", TacBonus, 120, 80},
        BonusCase{"Tac160", TacBonus, 160, 105}, BonusCase{"Tac161Wraps", TacBonus, 161, 6},
        BonusCase{"Tac999", TacBonus, 999, 25}, BonusCase{"Ana50HalfToEven", AnaBonus, 50, 24},
        BonusCase{"Ana99", AnaBonus, 99, 49}, BonusCase{"Ana100", AnaBonus, 100, 54},
        BonusCase{"Ana120", AnaBonus, 120, 64}, BonusCase{"Ana150HalfToEvenUp", AnaBonus, 150, 79},
        BonusCase{"AnaMinus50", AnaBonus, -50, -24}, BonusCase{"Lbj99", LbjBonus, 99, 20},
        BonusCase{"Lbj100", LbjBonus, 100, 30}, BonusCase{"Lbj500Wraps", LbjBonus, 500, 10},
        BonusCase{"LbjMinus99", LbjBonus, -99, -20}, BonusCase{"StrLargest", StrBonus, 32767, 35},
        BonusCase{"StrSmallest", StrBonus, -32768, -30}),
    [](const testing::TestParamInfo<BonusCase>& info) { return info.param.name; });

TEST(TotalDamageIncrease, AddsFromAHundred) {
  EXPECT_EQ(TotalDamageIncrease(35, 68, 54, 30, 0), 287);
  EXPECT_EQ(TotalDamageIncrease(-30, -61, -49, -20, -99), -159);
  EXPECT_EQ(TotalDamageIncrease(53, 80, 64, 30, 100), 427);
}

TEST(TotalDamageIncrease, OverflowAtAnyAdditionFails) {
  EXPECT_EQ(TotalDamageIncrease(0, 0, 0, 0, 32667), 32767);
  EXPECT_EQ(TotalDamageIncrease(0, 0, 0, 1, 32667), std::nullopt);
  EXPECT_EQ(TotalDamageIncrease(0, 0, 0, 0, -32768), -32668);
  // The running sum leaves the range before a later negative term brings it back.
  EXPECT_EQ(TotalDamageIncrease(32000, 700, 0, 0, -30000), std::nullopt);
}

// 4 * -159 is -636, and the division by 100 gives -6 where rounding down would give -7.
TEST(ScaledDamage, TruncatesTowardZero) {
  EXPECT_EQ(ScaledDamage(4, -159), -6);
  EXPECT_EQ(ScaledDamage(17, -159), -27);
  EXPECT_EQ(ScaledDamage(14, 287), 40);
  EXPECT_EQ(ScaledDamage(16, 287), 45);
  EXPECT_EQ(ScaledDamage(17, 427), 72);
}

// The product must fit 16 bits before the division: 20 * 1638 is 32760, but 20 * 1639 is 32780 and
// fails.
TEST(ScaledDamage, BaseTwentyTopsOutAt327) {
  EXPECT_EQ(ScaledDamage(20, 1638), 327);
  EXPECT_EQ(ScaledDamage(20, 1639), std::nullopt);
  EXPECT_EQ(ScaledDamage(20, 2000), std::nullopt);
}

}  // namespace
}  // namespace tessaloom
