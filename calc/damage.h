// Damage bonuses of strength and the skills, the total damage increase and
// the weapon's damage after it. All percentages are whole numbers.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/numeric.h"

namespace tessaloom {

std::int32_t StrBonus(std::int16_t strength);
std::int32_t TacBonus(std::int16_t tactics);
std::int32_t AnaBonus(std::int16_t anatomy);
std::int32_t LbjBonus(std::int16_t lumberjacking);

// These two run at every recalculation; inline, their optional results stay in
// registers instead of being stored in parts and reloaded whole.

// 100 plus the four bonuses and the flat increase, added in this order in
// 16-bit arithmetic; empty when an addition overflows.
inline std::optional<std::int16_t> TotalDamageIncrease(std::int16_t str_bonus,
                                                       std::int16_t tac_bonus,
                                                       std::int16_t ana_bonus,
                                                       std::int16_t lbj_bonus,
                                                       std::int16_t flat_increase) {
  std::optional<std::int16_t> total = 100;
  for (const std::int16_t term : {str_bonus, tac_bonus, ana_bonus, lbj_bonus, flat_increase}) {
    total = add16(*total, term);
    if (!total) return std::nullopt;
  }
  return total;
}

// base × total in 16-bit arithmetic, then \ 100; empty when the product overflows.
inline std::optional<std::int16_t> ScaledDamage(std::int16_t base, std::int16_t total) {
  const std::optional<std::int16_t> product = mul16(base, total);
  if (!product) return std::nullopt;
  return static_cast<std::int16_t>(*product / 100);  // C++ division truncates toward zero
}

}  // namespace tessaloom
