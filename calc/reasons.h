// The sentences that say why a step could not go on, shared by the
// calculator and by everything that computes the same steps for another
// weapon, so that the player reads one reason for one fault.
#pragma once

#include <string_view>

#include "calc/numeric.h"

namespace tessaloom::reasons {

inline constexpr const char* kNotNumeric =
    "Not a number: use digits, with an optional sign, decimal point or exponent.";
inline constexpr const char* kOutOfRange = "The number does not fit between -32768 and 32767.";
inline constexpr const char* kTotalOverflow =
    "The total damage increase would leave the range -32768 to 32767.";
inline constexpr const char* kDamageOverflow =
    "Base damage times the total damage increase would leave the range -32768 to 32767.";
inline constexpr const char* kSpeedZero =
    "A speed increase this close to -100% makes the weapon speed 0.";

// Why a text did not convert to 16 bits.
inline const char* not_converted(std::string_view text) {
  return IsNumericText(text) ? kOutOfRange : kNotNumeric;
}

}  // namespace tessaloom::reasons
