// Swing speed after the speed increase, and the swing time at one stamina.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaloom {

inline constexpr std::int32_t kFirstStamina = 10;
inline constexpr std::int32_t kStaminaEnd = 300;  // one past the last stamina evaluated
inline constexpr int kBreakpointColumns = 10;
inline constexpr std::int32_t kNoTimeYet = 999;  // tenths of a second; keeps slower times out

// The base speed text and the speed-increase text give the adjusted speed;
// empty when either text does not convert (the increase through ToInt16).
std::optional<std::int32_t> AdjustedSpeed(std::string_view base_speed, std::string_view increase);

// Swing time in tenths of a second at a stamina for an adjusted speed;
// empty when the speed is 0 (the time divides by zero).
std::optional<std::int32_t> SwingTimeUnits(std::int32_t stamina, std::int32_t speed);

}  // namespace tessaloom
