// Swing speed after the speed increase, and the swing time at one stamina.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "calc/numeric.h"

namespace tessaloom {

inline constexpr std::int32_t kFirstStamina = 10;
inline constexpr std::int32_t kStaminaEnd = 300;  // one past the last stamina evaluated
inline constexpr int kBreakpointColumns = 10;
inline constexpr std::int32_t kNoTimeYet = 999;  // tenths of a second; keeps slower times out

// The base speed text and the speed-increase text give the adjusted speed;
// empty when either text does not convert (the increase through ToInt16).
std::optional<std::int32_t> AdjustedSpeed(std::string_view base_speed, std::string_view increase);
// The same from the two numbers once read: the base as a double, the increase through ToInt16.
std::optional<std::int32_t> AdjustedSpeed(double base_speed, std::int16_t increase);
// The tenths of the adjusted speed in doubles, before AdjustedSpeed rounds
// them to a whole number. The order of these operations decides results
// such as 31 with 45.
inline double AdjustedTenths(double base_speed, std::int16_t increase) {
  const double factor = 1.0 + (static_cast<double>(increase) / 100.0);
  return (base_speed * factor) * 10.0;
}

// Swing time in tenths of a second at a stamina for an adjusted speed;
// empty when the speed is 0 (the time divides by zero). The speed is always
// read back from its 16-bit label.
// Inline: the breakpoint table evaluates it for every stamina.
inline std::optional<std::int32_t> SwingTimeUnits(std::int32_t stamina, std::int16_t speed) {
  // Every step is 32-bit arithmetic; done in 64 bits and checked where a
  // 32-bit result could leave its range, which real staminas and speeds never do.
  const std::int64_t weight = std::int64_t{stamina} + 100;
  const std::int64_t load = speed * weight;
  const std::int64_t numerator = 40000 - load;
  const std::int64_t denominator = load * 2;  // (stamina + 100) × speed × 2
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (weight > kMax || load < kMin || load > kMax || numerator < kMin || numerator > kMax ||
      denominator < kMin || denominator > kMax || denominator == 0) {
    return std::nullopt;
  }
  const double quotient = static_cast<double>(numerator) / static_cast<double>(denominator);
  const std::optional<std::int32_t> thousandths = RoundToInt32(quotient * 1000.0);
  if (!thousandths) return std::nullopt;
  // Truncating division: a slightly negative quotient still gives half a second.
  return ((*thousandths / 100) / 5 + 1) * 5;
}

}  // namespace tessaloom
