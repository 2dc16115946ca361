/*
 * Turns raw replies into values through two tables, one for attributes and one for skills. Each
 * test walks its table and compares optionals, so a refused reply must come back empty and not as
 * 0.
 */
#include "assist/decode.h"

#include <gtest/gtest.h>

#include <climits>

namespace tessaloom::assist {
namespace {

// The rows fit reply - 65536 * q, with q = reply / 65536 rounded half to even: 0x18000 is 1.5, so
// q is 2 and -32768 remains; 0x28000 is 2.5, q is 2 and 32768 remains.
struct AttributeCase {
  const char* name;
  std::int32_t reply;
  // Empty where q would round to 32768, as for 0x7FFF8000.
  std::optional<std::int32_t> value;
};

// clang-format off
const AttributeCase kAttributeCases[] = {
    {"plain_75", 75, 75},
    {"high_half_100_low_half_75", (100 << 16) | 75, 75},
    {"high_half_all_ones_low_half_75", static_cast<std::int32_t>(0xFFFF004Bu), 75},
    {"low_half_all_ones_is_minus_one", 0xFFFF, -1},
    {"zero", 0, 0},
    {"only_top_bit_high_half_1_rounds_to_even_2", 0x18000, -32768},
    {"only_top_bit_high_half_2_rounds_to_even_2", 0x28000, 32768},
    {"largest_clear_top_bit_under_largest_high_half", 0x7FFF7FFF, 32767},
    {"int32_min", INT32_MIN, 0},
    {"half_way_at_the_top_rounds_out_of_range", 0x7FFF8000, std::nullopt},
    {"int32_max", INT32_MAX, std::nullopt},
};
// clang-format on

TEST(DecodeAttribute, Table) {
  for (const AttributeCase& c : kAttributeCases) {
    EXPECT_EQ(decode_attribute(c.reply), c.value) << c.name;
  }
}

// Replies count tenths and are cut toward zero, but must fit int16 before the division: 32768 is
// refused although 3276 would fit.
struct SkillCase {
  const char* name;
  std::int32_t reply;
  std::optional<std::int16_t> value;
};

// clang-format off
const SkillCase kSkillCases[] = {
    {"hundred_points", 1000, 100},
    {"tenths_truncate_999", 999, 99},
    {"tenths_truncate_995", 995, 99},
    {"hundred_twenty_points", 1200, 120},
    {"minus_half_point_truncates_to_zero", -5, 0},
    {"minus_one_and_a_half_truncates_to_minus_one", -15, -1},
    {"largest_int16_gives_four_digits", 32767, 3276},
    {"smallest_int16", -32768, -3276},
    {"just_above_int16", 32768, std::nullopt},
    {"just_below_int16", -32769, std::nullopt},
    {"int32_max", INT32_MAX, std::nullopt},
};
// clang-format on

TEST(DecodeSkill, Table) {
  for (const SkillCase& c : kSkillCases) EXPECT_EQ(decode_skill(c.reply), c.value) << c.name;
}

}  // namespace
}  // namespace tessaloom::assist
