// A deliberately plain second reading of the recalculation rules, used to
// cross-check the calculator after events that completed without a failure.
// It favours the obvious formula over speed and shares no code with calc/.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calc/calculator.h"

namespace tessaloom::test {

// A locale-free reading with halves to even; empty when not numeric or out of
// the 16-bit range after rounding.
std::optional<std::int16_t> PlainToInt16(std::string_view text);

// Bonus of one of the four skills/strength rules, from the factor and extra.
std::int32_t PlainBonus(std::int16_t value, double factor, std::int32_t extra);

struct ModelResult {
  // The input control whose text stops the recalculation, if any.
  std::optional<Field> fails_at;
  // Expected texts of every field the recalculation writes, when it succeeds.
  std::string lbj_bonus, total, min_damage, max_damage, speed;
  std::array<std::string, 10> stamina, seconds;
};

// What a recalculation from the calculator's current texts must produce.
ModelResult PlainRecalc(const Calculator& calculator);

// The same, reading each field's number with read (a caller that already
// holds the readings of unchanged texts passes them on); read must give what
// PlainToInt16 gives for the field's text.
ModelResult PlainRecalc(const Calculator& calculator,
                        const std::function<std::optional<std::int16_t>(Field)>& read);

}  // namespace tessaloom::test
