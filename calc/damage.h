// Damage bonuses of strength and the skills, the total damage increase and
// the weapon's damage after it. All percentages are whole numbers.
#pragma once

#include <cstdint>
#include <optional>

namespace tessaloom {

std::int32_t StrBonus(std::int16_t strength);
std::int32_t TacBonus(std::int16_t tactics);
std::int32_t AnaBonus(std::int16_t anatomy);
std::int32_t LbjBonus(std::int16_t lumberjacking);

// 100 plus the four bonuses and the flat increase, added in this order in
// 16-bit arithmetic; empty when an addition overflows.
std::optional<std::int16_t> TotalDamageIncrease(std::int16_t str_bonus, std::int16_t tac_bonus,
                                                std::int16_t ana_bonus, std::int16_t lbj_bonus,
                                                std::int16_t flat_increase);

// base × total in 16-bit arithmetic, then \ 100; empty when the product overflows.
std::optional<std::int16_t> ScaledDamage(std::int16_t base, std::int16_t total);

}  // namespace tessaloom
